/*
 * Turns mode texts into kinds and keeps the one binding that automation objects share. Bind drops
 * the previous binding before it sets up the next, and for window contents it also redirects the
 * window on a separate connection that stays open until the unbind. Readers get a copy of the
 * state under the mutex, so a binding changed by another thread shows at their next call to
 * Current.
 */
#include "automation/x11/x11_binding.h"

#include <X11/extensions/Xcomposite.h>

#include <utility>

#include "automation/x11/x11_windows.h"

namespace qs::x11 {

std::optional<DisplayKind> DisplayKindOf(const std::string& text) {
  if (text == "normal") return DisplayKind::kScreen;
  if (text == "gdi" || text == "gdi2" || text == "dx" || text == "dx2" || text == "dx3") {
    return DisplayKind::kWindowContents;
  }
  return std::nullopt;
}

std::optional<MouseKind> MouseKindOf(const std::string& text) {
  if (text == "normal") return MouseKind::kReal;
  if (text == "windows") return MouseKind::kSendToDeepest;
  if (text == "windows2") return MouseKind::kSendToWindow;
  if (text == "windows3") return MouseKind::kSendToDeepestMoving;
  if (text == "dx") return MouseKind::kActivateOnMove;
  if (text == "dx2") return MouseKind::kActivateOnEveryAction;
  return std::nullopt;
}

// Each of the three parsers has its own set of texts: "windows2" is a mouse mode but gives nullopt
// here.
std::optional<KeyboardKind> KeyboardKindOf(const std::string& text) {
  if (text == "normal") return KeyboardKind::kReal;
  if (text == "windows") return KeyboardKind::kSendToWindow;
  if (text == "dx") return KeyboardKind::kActivateFirst;
  return std::nullopt;
}

// The old binding is gone even when this returns false: the state is then the default one, with no
// window and screen reading.
bool X11Binding::Bind(Window window, DisplayKind display, MouseKind mouse, KeyboardKind keyboard) {
  std::lock_guard lock(mutex_);
  UnbindLocked();
  if (display == DisplayKind::kWindowContents) {
    redirect_connection_ = OpenDisplay(display_name_);
    if (!redirect_connection_) return false;
    Display* connection = redirect_connection_.get();
    int event_base = 0;
    int error_base = 0;
    // Without the Composite extension the binding still succeeds, just with no redirection.
    if (XCompositeQueryExtension(connection, &event_base, &error_base)) {
      ErrorTrap trap(connection);
      XCompositeRedirectWindow(connection, window, CompositeRedirectAutomatic);
      // A window that cannot be redirected is still read from its own drawable.
      trap.Check();
    }
  }
  state_ = BindingState{window, display, mouse, keyboard, 0, 0};
  return true;
}

void X11Binding::Unbind() {
  std::lock_guard lock(mutex_);
  UnbindLocked();
}

// Expects mutex_ to be held. The redirection is undone while the connection and the window id are
// still there, so both are reset last. The window may have been destroyed by now, hence the trap.
void X11Binding::UnbindLocked() {
  if (redirect_connection_ && state_.window != None) {
    ErrorTrap trap(redirect_connection_.get());
    XCompositeUnredirectWindow(redirect_connection_.get(), state_.window, CompositeRedirectAutomatic);
    trap.Check();
  }
  redirect_connection_.reset();
  state_ = BindingState{};
}

BindingState X11Binding::Current() const {
  std::lock_guard lock(mutex_);
  return state_;
}

// Clearing is applied after setting, so a bit passed in both ends up cleared. With 0x100 held,
// setting 0x400 and clearing 0x100 leaves 0x400.
void X11Binding::UpdateHeld(unsigned int buttons_set, unsigned int buttons_cleared, unsigned int modifiers_set,
                            unsigned int modifiers_cleared) {
  std::lock_guard lock(mutex_);
  state_.held_buttons = (state_.held_buttons | buttons_set) & ~buttons_cleared;
  state_.held_modifiers = (state_.held_modifiers | modifiers_set) & ~modifiers_cleared;
}

}  // namespace qs::x11
