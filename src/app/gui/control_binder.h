#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <set>
#include <string>

#include "app/gui/gui_thread_folder.h"
#include "core/control_model.h"

class QButtonGroup;

namespace qs {

// Keeps one window's widgets and its ControlModel in step.
//
// Model to widget: a change made by any thread reaches the widget on the GUI thread: at once
// when the GUI thread made it, otherwise queued (changes that pile up while the GUI thread is
// busy are folded into one update per control). The widget's signals are blocked while it is
// updated, so a value the program sets (settings, a status text, a caption, a period) never
// starts an operation.
//
// Widget to model: a user's action (a click on a button, check box or radio button, a choice
// in a drop-down (activated), an edit (textEdited), another tab page) is written to the model
// first; then userAction(window, control) is emitted once.
//
// The model must outlive the binder; the binder unsubscribes in its destructor, after which
// no notification reaches it.
class ControlBinder : public QObject {
  Q_OBJECT
 public:
  ControlBinder(ControlModel& model, const QHash<QString, QObject*>& controls,
                const QHash<QString, QButtonGroup*>& radio_groups, QObject* parent = nullptr);
  ~ControlBinder() override;

  // The text of `control` is shown by a view bound to another model (the run log box); the
  // binder no longer mirrors its text, only its enabled and visible state.
  void ExcludeText(const QString& control);

 signals:
  void userAction(const QString& window, const QString& control);
  // A timer (时钟_) whose period is not 0 fired.
  void timerTick(const QString& window, const QString& control);
  // The left mouse button went down (or up) on a picture box, drawing board or edit box.
  void leftButton(const QString& window, const QString& control, bool down);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Heard(const std::string& name);  // on the thread that changed the model
  void Refresh(const QString& name);
  void ConnectUserActions(const QString& name, QObject* object, ControlKind kind);
  void UserAction(const QString& name);
  void WatchLeftButton(QObject* object, const QString& name);

  ControlModel& model_;
  const QString window_;
  QHash<QString, QObject*> controls_;
  QHash<QString, QButtonGroup*> radio_groups_;
  QSet<QString> text_excluded_;
  QSet<QString> just_ticked_;               // radio buttons whose tick is being handled; their click is the same act
  QHash<QObject*, QString> pressed_names_;  // watched for the left button (an edit's viewport too)
  GuiThreadFolder<std::set<std::string>> changed_;  // names of the controls to show again
  int subscription_ = 0;
};

}  // namespace qs
