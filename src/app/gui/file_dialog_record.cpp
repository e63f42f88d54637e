#include "app/gui/file_dialog_record.h"

#include <QFileDialog>

namespace qs {

FileDialogRecord::FileDialogRecord(QString filter, QObject* parent) : QObject(parent), filter_(std::move(filter)) {}

QString FileDialogRecord::ChooseFileToOpen(QWidget* parent, const QString& folder) const {
  return QFileDialog::getOpenFileName(parent, QString(), folder, filter_);
}

QString FileDialogRecord::ChooseFileToSave(QWidget* parent, const QString& folder) const {
  return QFileDialog::getSaveFileName(parent, QString(), folder, filter_);
}

}  // namespace qs
