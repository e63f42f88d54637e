#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

#include "script/script_file.h"

namespace qs {

// The rows a list view shows: a copy of a ScriptList's rows, held and changed on the GUI
// thread only (ScriptListBinder keeps it up to date). Column 0 the number, column 1 the line.
class ScriptRowsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit ScriptRowsModel(QStringList column_titles, QObject* parent = nullptr);

  void ResetRows(std::vector<ScriptRow> rows);
  // Changes the line of one row in place: views keep their selection and scroll position.
  void SetLineText(int row, const std::string& text);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  QStringList titles_;
  std::vector<ScriptRow> rows_;
};

}  // namespace qs
