#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace qs {

// A common file dialog (通用对话框): nothing on screen; the program asks it for a file name and
// it opens a modal file dialog with the control's filter (its table text, e.g. "*.txt").
class FileDialogRecord : public QObject {
  Q_OBJECT
 public:
  FileDialogRecord(QString filter, QObject* parent);
  const QString& Filter() const { return filter_; }
  // The chosen path, or the empty text when the user cancels.
  QString ChooseFileToOpen(QWidget* parent, const QString& folder) const;
  QString ChooseFileToSave(QWidget* parent, const QString& folder) const;

 private:
  QString filter_;
};

}  // namespace qs
