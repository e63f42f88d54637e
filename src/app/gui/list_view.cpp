#include "app/gui/list_view.h"

namespace qs {

ListView::ProgramMoves::ProgramMoves(QTreeView* view) : view_(dynamic_cast<ListView*>(view)) {
  if (view_ != nullptr) ++view_->program_moves_;
}

ListView::ProgramMoves::~ProgramMoves() {
  if (view_ != nullptr) --view_->program_moves_;
}

void ListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  if (program_moves_ == 0) {
    QTreeView::currentChanged(current, previous);
    return;
  }
  // What QTreeView does besides announcing: repaint both rows (their whole width, as every
  // column shows the focus), then the item view's own bookkeeping.
  UpdateRow(previous);
  UpdateRow(current);
  QAbstractItemView::currentChanged(current, previous);
}

void ListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  if (program_moves_ == 0) {
    QTreeView::selectionChanged(selected, deselected);
    return;
  }
  QAbstractItemView::selectionChanged(selected, deselected);
}

void ListView::UpdateRow(const QModelIndex& index) {
  if (!index.isValid()) return;
  QRect row = visualRect(index);
  row.setX(0);
  row.setWidth(viewport()->width());
  viewport()->update(row);
}

}  // namespace qs
