#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace qs {

// A common file dialog (通用对话框): nothing on screen; the program asks it for a file name and
// it opens a modal file dialog with the control's filter. The table gives the filter as pairs
// of a description and its patterns joined by "|" ("脚本文件(*.txt)|*.txt"); the dialog shows
// each pair as "脚本文件 (*.txt)".
class FileDialogRecord : public QObject {
  Q_OBJECT
 public:
  FileDialogRecord(QString filter, QObject* parent);
  const QString& Filter() const { return filter_; }  // as the table gives it
  // A table filter in the form the dialog shows: "description (patterns)" joined by ";;". A
  // lone pattern stays as it is.
  static QString DialogFilter(const QString& table_filter);
  // The chosen path, or the empty text when the user cancels.
  QString ChooseFileToOpen(QWidget* parent, const QString& folder) const;
  QString ChooseFileToSave(QWidget* parent, const QString& folder) const;

 private:
  QString filter_;
};

}  // namespace qs
