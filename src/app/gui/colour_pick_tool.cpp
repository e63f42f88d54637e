#include "app/gui/colour_pick_tool.h"

#include <QCursor>
#include <QLabel>
#include <QPixmap>

#include "app/gui/control_window.h"
#include "app/program/program.h"
#include "core/control_names.h"
#include "core/window_tables.h"

namespace qs {
namespace {

constexpr char kTargetPicture[] = ":/qingsuo/target.png";

QCursor TargetCursor() {
  const QPixmap target(kTargetPicture);
  return QCursor(target, target.width() / 2, target.height() / 2);
}

}  // namespace

ColourPickTool::ColourPickTool(Program& program, ControlWindow& main, std::function<ControlModel*()> advanced_editor,
                               std::function<void(bool)> open_magnifier, QObject* parent)
    : QObject(parent),
      program_(program),
      main_(main),
      open_magnifier_(std::move(open_magnifier)),
      pick_(program.Env(), std::move(advanced_editor)),
      still_controls_(FullScreenCaptureSpec().id, FullScreenCaptureSpec().controls) {}

ColourPickTool::~ColourPickTool() {
  if (QLabel* icon = Icon(); icon != nullptr && pick_.Active()) icon->releaseMouse();
  still_.reset();
  delete closing_.data();
}

QLabel* ColourPickTool::Icon() const { return main_.ControlAs<QLabel>(kIcon); }

void ColourPickTool::ShowIdleIcon() {
  if (QLabel* icon = Icon()) {
    icon->unsetCursor();
    icon->setPixmap(QPixmap(kTargetPicture));
  }
}

void ColourPickTool::Press() {
  if (pick_.Active() || !pick_.Start()) return;
  // The still is taken before anything of the pick is shown, and covers the screen from
  // then on: the colours read during the pick are those of the moment of the press.
  const Image screen = program_.Env().platform.CaptureScreen();
  if (!screen.Empty()) {
    still_picture_.Show(screen);
    still_ = std::make_unique<ControlWindow>(FullScreenCaptureSpec(), still_controls_);
    still_->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                           Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    still_->setAttribute(Qt::WA_ShowWithoutActivating);
    still_->setFixedSize(screen.width, screen.height);
    still_->move(0, 0);
    still_->BindPicture(control::图片框_全屏, still_picture_);
    if (auto* board = still_->ControlAs<QLabel>(control::图片框_全屏)) {
      board->setGeometry(0, 0, screen.width, screen.height);
      board->setCursor(TargetCursor());
    }
    // A click on the still ends it, should the icon ever lose the pointer.
    connect(still_.get(), &ControlWindow::leftButton, this, [this] { CloseStill(); });
    still_->show();
  }
  open_magnifier_(true);
  if (QLabel* icon = Icon()) {
    icon->clear();
    const QCursor cursor = TargetCursor();
    icon->setCursor(cursor);
    icon->grabMouse(cursor);
  }
  program_.StopAll();
}

void ColourPickTool::Tick() {
  if (!pick_.Active()) return;
  if (!pick_.Track(program_.Env().platform.CursorPosition())) {
    EndView();
    pick_.ShowNoWindow();
    return;
  }
  if (QLabel* icon = Icon()) {
    QPixmap colour(icon->size());
    colour.fill(QColor::fromRgb(pick_.ShownColour()));
    icon->setPixmap(colour);
  }
}

void ColourPickTool::Release() {
  if (!pick_.Active()) {
    CloseStill();
    return;
  }
  pick_.End();
  EndView();
}

void ColourPickTool::EndView() {
  CloseStill();
  open_magnifier_(false);
  if (QLabel* icon = Icon()) icon->releaseMouse();
  ShowIdleIcon();
}

void ColourPickTool::CloseStill() {
  if (!still_) return;
  still_->hide();
  // It may be the sender of the click that closes it; one still closing is kept track of, so
  // that none outlives the picture it shows.
  delete closing_.data();
  closing_ = still_.release();
  closing_->deleteLater();
  still_picture_.Clear();
}

}  // namespace qs
