/*
 * Carries changes both ways between a ScriptList and the model behind its view. Heard only notes
 * in a Pending record what kind of change came; Apply later reads the list's current state and
 * brings the view up to it. While Apply runs, applying_ keeps the rows it moves from being taken
 * for the user's choice.
 */
#include "app/gui/script_list_binder.h"

#include <QTreeView>

#include "app/gui/control_factory.h"
#include "app/gui/list_view.h"
#include "app/gui/qt_text.h"
#include "app/gui/script_rows_model.h"

namespace qs {

ScriptListBinder::ScriptListBinder(ScriptList& list, QTreeView* view, QString window, QObject* parent)
    : QObject(parent),
      list_(list),
      view_(view),
      rows_(new ScriptRowsModel(view->property(kColumnTitlesProperty).toStringList(), view)),
      window_(std::move(window)),
      changed_(*this, [this](Pending& pending) { Apply(pending); }) {
  view_->setModel(rows_);
  // The first fill comes before the connection below, so the initial selection is not announced as
  // a user action. The connection must also follow setModel, which gives the view a new selection
  // model.
  Apply({.rows = true, .selection = true, .scroll = true, .row_texts = {}});
  connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    if (applying_ || !current.isValid()) return;
    list_.Select(current.row());
    emit userAction(window_, view_->objectName());
  });
  subscription_ = list_.Subscribe([this](ScriptListChange change) { Heard(change); });
}

ScriptListBinder::~ScriptListBinder() { list_.Unsubscribe(subscription_); }

void ScriptListBinder::Heard(const ScriptListChange& change) {
  changed_.Post([&change](Pending& pending) {
    switch (change.kind) {
      case ScriptListChange::Rows:
        pending.rows = true;
        break;
      case ScriptListChange::RowText:
        // Only the row number is kept: changes to rows 3, 7 and 3 leave {3, 7}, and Apply fetches
        // the text when it runs.
        pending.row_texts.insert(change.row);
        break;
      case ScriptListChange::Selection:
        pending.selection = true;
        break;
      case ScriptListChange::ScrollTarget:
        pending.scroll = true;
        break;
    }
  });
}

void ScriptListBinder::Apply(const Pending& pending) {
  applying_ = true;
  // A run moves its row with every step: those moves are shown, not announced (see ListView).
  const ListView::ProgramMoves program_moves(view_);
  // A reset copies every line, so the rows in row_texts need no update of their own.
  if (pending.rows) {
    rows_->ResetRows(list_.Rows());
  } else {
    for (int row : pending.row_texts) rows_->SetLineText(row, list_.LineText(row));
  }
  // A reset forgets the selection in the view: show the list's again.
  if (pending.selection || pending.rows) ShowSelection();
  if (pending.scroll || pending.rows) ShowScrollTarget();
  applying_ = false;
}

void ScriptListBinder::ShowSelection() {
  const int row = list_.SelectedRow();
  const QModelIndex index = rows_->index(row, 0);
  // A row outside the model, such as -1, gives an invalid index and leaves nothing selected or
  // current.
  if (!index.isValid()) {
    view_->selectionModel()->clear();
    return;
  }
  // Both tests are needed, since a row can be current without being selected.
  if (view_->currentIndex().row() == row && view_->selectionModel()->isRowSelected(row, QModelIndex())) return;
  view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ScriptListBinder::ShowScrollTarget() {
  const QModelIndex index = rows_->index(list_.ScrollTarget(), 0);
  if (index.isValid()) view_->scrollTo(index);
}

}  // namespace qs
