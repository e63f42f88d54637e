#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace qs {

// A balloon tip (气球提示框_): nothing on screen until the program shows a hint at a control,
// for example the script-name format beside an edit box.
class BalloonTip : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  // Shows `text` just below the middle of `at`; it goes when the pointer leaves the control.
  void ShowAt(QWidget* at, const QString& text);
  void Hide();
};

}  // namespace qs
