#pragma once

#include <QTreeView>

namespace qs {

// The list views of the windows (超级列表框_): a QTreeView that tells accessibility tools of
// the rows the user moves to, but not of the rows the program moves it to while a ProgramMoves
// is in force.
//
// Qt's tree accessibility makes a new interface for the cell each announcement names and keeps
// it until the program ends. The running row of a script moves with every step, and a monitor
// runs its scripts on every pass, so announcing those moves grew the program by megabytes a
// minute wherever accessibility is on. The rows still show as current and selected, and a tool
// that asks the view finds them; only the announcement of each move is left out.
//
// No Q_OBJECT: to Qt (class names, qobject_cast) it stays a QTreeView.
class ListView : public QTreeView {
 public:
  explicit ListView(QWidget* parent = nullptr) : QTreeView(parent) {}

  // Moves made while one lives are the program's (nested ones are fine).
  class ProgramMoves {
   public:
    explicit ProgramMoves(QTreeView* view);
    ~ProgramMoves();
    ProgramMoves(const ProgramMoves&) = delete;
    ProgramMoves& operator=(const ProgramMoves&) = delete;

   private:
    ListView* view_;
  };

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

 private:
  void UpdateRow(const QModelIndex& index);

  int program_moves_ = 0;
};

}  // namespace qs
