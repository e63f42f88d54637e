/*
 * Shows a still image in a frameless window and turns mouse and key events into a capture
 * rectangle. A plain child widget, the board, covers the window; its painting and input are
 * handled in eventFilter, which passes presses, moves and releases to the SelectionFrame.
 * PaintBoard then draws what the frame holds, and the view ends the choice only by emitting a
 * signal, leaving its own closing to the receiver. The SelectionFrame is held by reference and
 * must outlive the view.
 */
#include "app/gui/selection_frame_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace qs {
namespace {

constexpr QColor kPen(255, 0, 255);
constexpr int kHandleSize = 10;

// The board lies at the window's origin with the still's size, so a position on the board is also
// a position in the still.
ScreenPoint PointOf(const QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  return {at.x(), at.y()};
}

}  // namespace

SelectionFrameView::SelectionFrameView(const QImage& still, SelectionFrame& frame, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint),
      board_(new QWidget(this)),
      still_(still),
      frame_(frame) {
  setObjectName(kWindowName);
  setAccessibleDescription(kWindowName);
  // Never shown by a window manager; the title names it to tools and tests.
  setWindowTitle(kTitle);
  setAccessibleName(kTitle);
  board_->setObjectName(kBoardName);
  board_->setAccessibleDescription(kBoardName);
  board_->setAccessibleName("拖出截图范围,双击确认");
  // Without tracking, moves arrive only while a button is held, that is, during a drag.
  board_->setMouseTracking(false);
  board_->setCursor(Qt::CrossCursor);
  board_->setFocusPolicy(Qt::StrongFocus);
  board_->installEventFilter(this);
  setGeometry(0, 0, still_.width(), still_.height());
  setFixedSize(still_.size());
  board_->setGeometry(0, 0, still_.width(), still_.height());
}

void SelectionFrameView::ShowOverScreen() {
  show();
  raise();
  activateWindow();
  board_->setFocus(Qt::OtherFocusReason);
  // A window that bypasses the window manager is not given the keyboard focus by it, so the window
  // asks for it and then grabs the keyboard.
  grabKeyboard();
}

void SelectionFrameView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    emit cancelled();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool SelectionFrameView::eventFilter(QObject* watched, QEvent* event) {
  if (watched != board_) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Paint:
      PaintBoard();
      return true;
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        emit cancelled();
        // Consuming Escape here keeps it from passing on to the window's keyPressEvent, which
        // would emit cancelled a second time. Other keys go on as usual.
        return true;
      }
      return false;
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::RightButton) {
        emit cancelled();
      } else if (mouse->button() == Qt::LeftButton) {
        frame_.Press(PointOf(mouse));
      }
      return true;
    }
    case QEvent::MouseMove:
      if (frame_.Move(PointOf(static_cast<QMouseEvent*>(event)))) board_->update();
      return true;
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) frame_.Release();
      return true;
    // Qt sends this in place of the second press, so the first click of the pair has already gone
    // through Press and Release when the rectangle is asked for.
    case QEvent::MouseButtonDblClick: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::RightButton) {
        emit cancelled();
      } else if (mouse->button() == Qt::LeftButton) {
        // An empty rectangle is no capture: the frame stays open for another try.
        if (const auto rect = frame_.Accepted({0, 0, still_.width(), still_.height()})) {
          emit accepted(rect->x, rect->y, rect->width, rect->height);
        }
      }
      return true;
    }
    default:
      return false;
  }
}

void SelectionFrameView::PaintBoard() {
  QPainter painter(board_);
  painter.drawImage(0, 0, still_);
  const SelectionFrame::Edges& edges = frame_.Rectangle();
  // With no extent in either direction only the still is drawn. A rectangle flat in one direction,
  // such as left = right = 50 with top 20 and bottom 80, is still shown.
  if (edges.left == edges.right && edges.top == edges.bottom) return;
  painter.setPen(kPen);
  const auto handles = frame_.Handles();
  const int half = kHandleSize / 2;
  // Handles 0 and 1 are horizontal ticks, 2 and 3 vertical ones, and 4 a circle. With half = 5, a
  // horizontal tick at x = 100 runs from 95 to 105.
  for (std::size_t i = 0; i < 2; ++i)
    painter.drawLine(handles[i].x - half, handles[i].y, handles[i].x + half, handles[i].y);
  for (std::size_t i = 2; i < 4; ++i)
    painter.drawLine(handles[i].x, handles[i].y - half, handles[i].x, handles[i].y + half);
  painter.drawEllipse(handles[4].x - half, handles[4].y - half, kHandleSize, kHandleSize);
  // Should left lie beyond right, or top below bottom, normalized() swaps them so that the outline
  // has a positive size.
  painter.drawRect(QRect(QPoint(edges.left, edges.top), QPoint(edges.right, edges.bottom)).normalized());
}

}  // namespace qs
