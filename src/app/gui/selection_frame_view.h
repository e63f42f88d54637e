#pragma once

#include <QImage>
#include <QWidget>

#include "binding/selection_frame.h"
#include "core/control_names.h"

namespace qs {

// The still of the whole screen, covering it exactly and out of any window manager's reach,
// on which the user drags the capture rectangle (board 画板1). A view over a SelectionFrame:
// the frame decides, the view draws the rectangle with its handles in magenta. A double click
// on a non-empty rectangle emits accepted; Escape or the right button emits cancelled.
class SelectionFrameView : public QWidget {
  Q_OBJECT
 public:
  static constexpr char kWindowName[] = "选择框窗口";
  static constexpr const auto& kBoardName = control::画板1;
  static constexpr char kTitle[] = "截图选择框";

  SelectionFrameView(const QImage& still, SelectionFrame& frame, QWidget* parent = nullptr);
  // Shows the window over the screen and takes the keyboard, so that Escape reaches it.
  void ShowOverScreen();

 signals:
  void accepted(int x, int y, int width, int height);
  void cancelled();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PaintBoard();

  QWidget* board_;
  QImage still_;
  SelectionFrame& frame_;
};

}  // namespace qs
