/*
 * Serves a two-column, read-only table from its own copy of the rows. Whole replacements go
 * through a model reset, single lines through dataChanged, and views read the result back through
 * data().
 */
#include "app/gui/script_rows_model.h"

#include "app/gui/qt_text.h"

namespace qs {

ScriptRowsModel::ScriptRowsModel(QStringList column_titles, QObject* parent)
    : QAbstractTableModel(parent), titles_(std::move(column_titles)) {}

void ScriptRowsModel::ResetRows(std::vector<ScriptRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

void ScriptRowsModel::SetLineText(int row, const std::string& text) {
  // A row number that no longer exists after the list shrank is ignored.
  if (row < 0 || row >= rowCount()) return;
  std::string& line = rows_[static_cast<std::size_t>(row)].text;
  if (line == text) return;
  line = text;
  emit dataChanged(index(row, 1), index(row, 1), {Qt::DisplayRole});
}

int ScriptRowsModel::rowCount(const QModelIndex& parent) const {
  // Rows have no children, so a valid parent has neither rows nor columns.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ScriptRowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant ScriptRowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole) return {};
  const ScriptRow& row = rows_[static_cast<std::size_t>(index.row())];
  return ToQString(index.column() == 0 ? row.number : row.text);
}

QVariant ScriptRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The titles given set the limit: with two titles, only sections 0 and 1 have text.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= titles_.size()) return {};
  return titles_.at(section);
}

}  // namespace qs
