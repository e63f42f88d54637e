#pragma once

#include <QObject>
#include <QString>
#include <set>

#include "app/gui/gui_thread_folder.h"
#include "script/script_list.h"

class QTreeView;

namespace qs {

class ScriptRowsModel;

// Shows a ScriptList in a list view (超级列表框_) and keeps them in step.
//
// List to view, on the GUI thread (changes from other threads are folded into one queued
// update): new rows rebuild the view; a changed line repaints that row only, so the selection
// and scroll position stay; a selection selects the row (and brings it into view); a scroll
// target scrolls to its row.
// View to list: the user choosing a row (click or keys) selects it in the list, then
// userAction(window, view name) is emitted once.
//
// The list must outlive the binder; the binder unsubscribes in its destructor.
class ScriptListBinder : public QObject {
  Q_OBJECT
 public:
  ScriptListBinder(ScriptList& list, QTreeView* view, QString window, QObject* parent = nullptr);
  ~ScriptListBinder() override;

 signals:
  void userAction(const QString& window, const QString& control);

 private:
  void Heard(const ScriptListChange& change);
  void ShowSelection();
  void ShowScrollTarget();

  struct Pending {
    bool rows = false;
    bool selection = false;
    bool scroll = false;
    std::set<int> row_texts;
  };
  void Apply(const Pending& pending);

  ScriptList& list_;
  QTreeView* view_;
  ScriptRowsModel* rows_;
  const QString window_;
  bool applying_ = false;  // the program, not the user, moves the current row
  GuiThreadFolder<Pending> changed_;
  int subscription_ = 0;
};

}  // namespace qs
