/*
 * Opens, refreshes and closes the magnifier window, which exists only while the tool is open. Open
 * binds it to models that belong to the tool and so outlast each window, takes the arrow keys and
 * lets the window's timer drive Refresh. Close undoes this in a fixed order: keys released, window
 * hidden and handed to closing_ for later deletion, then the user's hotkeys registered again.
 */
#include "app/gui/magnifier_tool.h"

#include <QApplication>
#include <array>

#include "app/gui/control_window.h"
#include "app/gui/gui_hotkeys.h"
#include "app/program/program.h"
#include "core/control_names.h"
#include "core/window_tables.h"

namespace qs {
namespace {

// Left, right, up and down (virtual-key codes), registered in this order from kFirstArrowId.
constexpr std::array<int, 4> kArrows = {37, 39, 38, 40};

}  // namespace

MagnifierTool::MagnifierTool(Program& program, GuiHotkeys& hotkeys, std::function<void()> register_user_hotkeys,
                             QObject* parent)
    : QObject(parent),
      program_(program),
      hotkeys_(hotkeys),
      register_user_hotkeys_(std::move(register_user_hotkeys)),
      controls_(MagnifierWindowSpec().id, MagnifierWindowSpec().controls),
      magnifier_(program.Env(), controls_, view_, swatch_) {}

// Doesn't go through Close, which would register the user's hotkeys again. A window still waiting
// in closing_ is deleted here too, because it refers to controls_, which is destroyed with the
// tool.
MagnifierTool::~MagnifierTool() {
  if (window_) ReleaseArrows();
  window_.reset();
  delete closing_.data();
}

void MagnifierTool::Open() {
  if (window_) return;
  window_ = std::make_unique<ControlWindow>(MagnifierWindowSpec(), controls_);
  // It must cover other windows exactly where it is put, and never take the focus.
  window_->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                          Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
  window_->setAttribute(Qt::WA_ShowWithoutActivating);
  window_->BindPicture(control::画板_放大, view_);
  window_->BindPicture(control::图片框_放大色彩, swatch_);
  window_->move(0, 0);
  connect(window_.get(), &ControlWindow::timerTick, this, [this](const QString&, const QString& timer) {
    if (timer == control::时钟1) Refresh();
  });
  connect(window_.get(), &ControlWindow::closed, this, [this] { Close(); });
  PlatformServices& platform = program_.Env().platform;
  for (std::size_t i = 0; i < kArrows.size(); ++i) {
    const int vk = kArrows[i];
    // The ids follow the array: left (37) gets 32001 and down (40) gets 32004. ReleaseArrows
    // counts the same way.
    hotkeys_.RegisterToolHotkey(kFirstArrowId + static_cast<int>(i), kHotkeyNoModifier, vk, [&platform, vk] {
      platform.MovePointer(NudgedPointer(platform.CursorPosition(), vk));
    });
  }
  // Runs before show, so the window first appears already refreshed and in its place.
  Refresh();
  window_->show();
}

void MagnifierTool::Close() {
  if (!window_) return;
  ReleaseArrows();
  window_->hide();
  delete closing_.data();
  // The window may be the sender of the closed signal being handled, so it can't be deleted here.
  // Releasing it makes IsOpen false at once, and a second Close returns early.
  closing_ = window_.release();
  // Its timer may still tick before it is deleted: nothing of it reaches us any more.
  disconnect(closing_.data(), nullptr, this, nullptr);
  closing_->deleteLater();
  // Must follow ReleaseArrows, so that the arrow keys are free again when the user's hotkeys are
  // registered.
  register_user_hotkeys_();
}

void MagnifierTool::ReleaseArrows() {
  for (std::size_t i = 0; i < kArrows.size(); ++i) hotkeys_.UnregisterToolHotkey(kFirstArrowId + static_cast<int>(i));
}

void MagnifierTool::Refresh() {
  if (!window_) return;
  std::optional<ScreenPoint> own_origin;
  // activeWindow is null while another program has the focus; own_origin then stays empty.
  if (const QWidget* focused = QApplication::activeWindow()) {
    const QPoint origin = focused->mapToGlobal(QPoint(0, 0));
    own_origin = ScreenPoint{origin.x(), origin.y()};
  }
  const ScreenPoint pointer = magnifier_.Refresh(own_origin);
  const int screen_width = program_.Env().platform.ScreenSize().width;
  const ScreenPoint place =
      MagnifierPlace({window_->x(), window_->y()}, pointer, screen_width, window_->frameGeometry().width());
  // Moves the window only when the computed place differs from where it already is.
  if (place.x != window_->x() || place.y != window_->y()) window_->move(place.x, place.y);
}

}  // namespace qs
