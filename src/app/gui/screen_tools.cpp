/*
 * Takes a still of the screen, lets the user select a rectangle of it and makes that the tool's
 * capture. StartCapture fills still_ and puts a view over the screen; the view's signals lead to
 * Accept, which cuts the rectangle out, or to CloseFrame, which drops still and view. tool_ keeps
 * the capture between Attach and Detach, so window_ can be null while a capture exists and is
 * checked before use. A picture handed out for editing is a copy on disk, removed by a timer or by
 * the destructor.
 */
#include "app/gui/screen_tools.h"

#include <QDesktopServices>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>

#include "app/gui/control_window.h"
#include "app/gui/gui_hotkeys.h"
#include "app/gui/picture_binder.h"
#include "app/gui/qt_message_boxes.h"
#include "app/gui/qt_text.h"
#include "app/gui/selection_frame_view.h"
#include "app/program/program.h"
#include "core/bmp_file.h"
#include "core/control_names.h"

namespace qs {
namespace {

constexpr const auto& kCaptureBoard = qs::control::画板2;
constexpr const auto& kTransparentBoard = qs::control::画板3;

}  // namespace

ScreenTools::ScreenTools(Program& program, ControlModel& tool_controls, QtMessageBoxes& messages, GuiHotkeys& hotkeys,
                         QObject* parent)
    : QObject(parent), program_(program), controls_(tool_controls), messages_(messages), hotkeys_(hotkeys) {
  tool_ = std::make_unique<ScreenshotTool>(
      tool_controls, messages,
      [this](const std::string& text, const std::string& caption) {
        // window_ is read when the question is asked, not here; while it is null the box falls
        // back to the message boxes' own choice of parent.
        return messages_.AskYesNo(text, caption, window_.data());
      },
      program.Env().PictureFolder());
}

ScreenTools::~ScreenTools() {
  // The view has no parent widget, so nothing else would close it.
  CloseFrame();
  tool_->StopMaker();
  for (const QString& copy : edit_copies_) QFile::remove(copy);
}

SelectionFrameView* ScreenTools::Frame() const { return view_.data(); }

void ScreenTools::Attach(ControlWindow& window) {
  window_ = &window;
  window.BindPicture(kCaptureBoard, tool_->CaptureView());
  window.BindPicture(kTransparentBoard, tool_->TransparentBoard());
  if (auto* board = window.ControlAs<QWidget>(kCaptureBoard)) board->installEventFilter(this);
  controls_.SetSelectedIndex(qs::control::组合框_相识度, 0);
  // A capture kept from an earlier opening needs its board size set again on this window's board.
  ShowBoardSizes();
  // Another program may hold Ctrl+1; the button still captures.
  hotkeys_.RegisterToolHotkey(kCaptureHotkeyId, kHotkeyCtrl, kCaptureKey, [this] { StartCapture(); });
}

void ScreenTools::Detach() {
  hotkeys_.UnregisterToolHotkey(kCaptureHotkeyId);
  CloseFrame();
  tool_->StopMaker();
  window_ = nullptr;
}

void ScreenTools::OnAction(const QString& control) {
  if (control == qs::control::按钮_截图) StartCapture();
  if (control == qs::control::按钮_保存图片) tool_->SavePicture();
  if (control == qs::control::按钮_保存图片1) tool_->SaveTransparentPicture();
  if (control == qs::control::按钮_图片编辑) EditPicture();
}

void ScreenTools::EditPicture() {
  const CapturedPicture& captured = tool_->Capture();
  if (captured.Empty()) {
    messages_.ShowMessage(ScreenshotTool::kNoCapture, ScreenshotTool::kCaption, MessageIcon::None);
    return;
  }
  program_.CreateFolders();
  // A name of its own each time: no picture of the user's is ever overwritten or removed.
  const QString folder = QString::fromStdString(program_.Env().PictureFolder().string());
  QTemporaryFile copy(folder + "/青梭图片-XXXXXX.bmp");
  // The file must outlive this function for the editor to read it, so from here on every path has
  // to remove it explicitly.
  copy.setAutoRemove(false);
  const std::string bytes = EncodeBmp(captured.picture);
  if (!copy.open() ||
      copy.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
      !copy.flush()) {
    // The reason is read before remove(), which can change the file's error state.
    const QString reason = copy.errorString();
    copy.remove();
    messages_.ShowMessage(ScreenshotTool::kNotSaved + ToStdString(reason), ScreenshotTool::kCaption,
                          MessageIcon::Warning);
    return;
  }
  const QString path = copy.fileName();
  copy.close();
  // The desktop's opener gets the file as a URL: no shell ever reads the name.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
    QFile::remove(path);
    messages_.ShowMessage(kNoEditor, ScreenshotTool::kCaption, MessageIcon::Warning);
    return;
  }
  // The list lets the destructor remove copies whose timer has not fired; with this object as
  // context, the timer cannot fire after it is destroyed.
  edit_copies_.append(path);
  QTimer::singleShot(kEditCopyLifetimeMs, this, [this, path] {
    QFile::remove(path);
    edit_copies_.removeAll(path);
  });
}

void ScreenTools::StartCapture() {
  if (on_capture_start_) on_capture_start_();
  // An earlier selection goes before the new still is taken, and this also empties still_.
  CloseFrame();
  // The still stays in memory; only an accepted rectangle of it replaces the capture.
  still_ = program_.Env().platform.CaptureScreen();
  // Without a still no view opens, and the previous capture stays as it was.
  if (still_.Empty()) return;
  frame_.Arm();
  auto* view = new SelectionFrameView(ToQImage(still_), frame_);
  view->setAttribute(Qt::WA_DeleteOnClose);
  view_ = view;
  connect(view, &SelectionFrameView::accepted, this, &ScreenTools::Accept);
  connect(view, &SelectionFrameView::cancelled, this, &ScreenTools::CloseFrame);
  view->ShowOverScreen();
}

// The rectangle is in the still's pixels. The cut has to be made before CloseFrame empties still_.
void ScreenTools::Accept(int x, int y, int width, int height) {
  Image cut(width, height);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) cut.At(column, row) = still_.At(x + column, y + row);
  }
  // Used when the window is gone or has no 画板1 to give the frame's size.
  QSize frame(100, 100);
  if (window_) {
    if (auto* board = window_->ControlAs<QWidget>(qs::control::画板1)) frame = board->size();
  }
  tool_->SetCapture(CapturedPicture::InFrame(std::move(cut), frame.width(), frame.height()));
  ShowBoardSizes();
  // The range is the accepted rectangle, left and top before right and bottom whichever way it
  // was dragged or its handles moved, in the bound window's client coordinates when a window
  // is bound; right and bottom are the edges just past the picture, as the drag's points were.
  ScreenPoint origin;
  RunnerEnvironment& env = program_.Env();
  // If the client origin cannot be had, the origin stays (0, 0) and the range is in screen
  // coordinates.
  if (env.WindowBound()) origin = env.platform.ClientOrigin(env.bound_window.load()).value_or(ScreenPoint{});
  std::string range = std::to_string(x - origin.x);
  // With origin (100, 50), an accepted x 300, y 200, width 40, height 30 gives "200,150,240,180";
  // with no bound window it gives "300,200,340,230".
  for (const int value : {y - origin.y, x + width - origin.x, y + height - origin.y}) {
    range.append(",").append(std::to_string(value));
  }
  controls_.SetText(qs::control::编辑框_范围, range);
  CloseFrame();
}

void ScreenTools::CloseFrame() {
  still_ = Image();
  if (!view_) return;
  view_->releaseKeyboard();
  view_->close();  // deletes it
  // Deletion on close is deferred, so the QPointer would not be null yet; cleared here, Frame()
  // reports no view at once.
  view_ = nullptr;
}

void ScreenTools::ShowBoardSizes() {
  if (!window_) return;
  const CapturedPicture& captured = tool_->Capture();
  if (captured.Empty()) return;
  if (auto* board = window_->ControlAs<QWidget>(kCaptureBoard)) {
    board->resize(captured.shown_width, captured.shown_height);
  }
}

bool ScreenTools::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && watched->objectName() == kCaptureBoard) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) {
      const QPoint at = mouse->position().toPoint();
      tool_->ClickOnCapture(at.x(), at.y());
      if (window_ && !tool_->Capture().Empty()) {
        // Read after the click was handled, so the board takes the size of the picture as the
        // click left it.
        const auto board = tool_->TransparentBoard().Picture();
        auto* shown = window_->ControlAs<QWidget>(kTransparentBoard);
        if (board && shown) shown->resize(board->width, board->height);
      }
    }
  }
  // The click is not consumed: the board still gets it.
  return QObject::eventFilter(watched, event);
}

}  // namespace qs
