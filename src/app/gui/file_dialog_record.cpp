/*
 * Turns the table's filter text into the form Qt's file dialogs take, and opens those dialogs with
 * it.
 */
#include "app/gui/file_dialog_record.h"

#include <QFileDialog>

namespace qs {

FileDialogRecord::FileDialogRecord(QString filter, QObject* parent) : QObject(parent), filter_(std::move(filter)) {}

QString FileDialogRecord::DialogFilter(const QString& table_filter) {
  const QStringList parts = table_filter.split(QLatin1Char('|'));
  // Without a "|" there are no pairs, so the text goes to the dialog unchanged.
  if (parts.size() < 2) return table_filter;
  QStringList filters;
  // A last part without a partner is dropped: "A|*.a|B" gives only "A (*.a)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    const QString patterns = parts[i + 1].trimmed();
    // "脚本文件(*.txt)" already names its patterns; the dialog reads them from the parentheses.
    const QString named = QLatin1Char('(') + patterns + QLatin1Char(')');
    // "脚本文件(*.txt)" with "*.txt" loses its last 7 characters here, so the patterns added below
    // don't appear twice.
    if (description.endsWith(named)) description.chop(named.size());
    description = description.trimmed();
    // A pair with an empty description, "|*.txt", becomes just "*.txt".
    filters << (description.isEmpty() ? patterns : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
  }
  return filters.join(QStringLiteral(";;"));
}

QString FileDialogRecord::ChooseFileToOpen(QWidget* parent, const QString& folder) const {
  return QFileDialog::getOpenFileName(parent, QString(), folder, DialogFilter(filter_));
}

QString FileDialogRecord::ChooseFileToSave(QWidget* parent, const QString& folder) const {
  return QFileDialog::getSaveFileName(parent, QString(), folder, DialogFilter(filter_));
}

}  // namespace qs
