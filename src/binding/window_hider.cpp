#include "binding/window_hider.h"

namespace qs {

bool WindowHider::Hide(WindowHandle window) {
  std::lock_guard lock(mutex_);
  if (hidden_ != 0 || window == 0) return false;
  WindowHandle top = platform_.RootOwner(window);
  if (top == 0) top = window;
  const std::optional<ScreenRect> place = platform_.WindowRect(top);
  if (!place) return false;
  const ScreenRect screen = platform_.ScreenSize();
  if (!platform_.MoveWindowExactly(top, {screen.width, screen.height})) {
    // Part of the way (the manager moved it, the rest failed) is still a move to undo.
    const std::optional<ScreenRect> now = platform_.WindowRect(top);
    if (!now || *now == *place) return false;
  }
  hidden_ = top;
  saved_place_ = {place->x, place->y};
  return true;
}

void WindowHider::Show() {
  std::lock_guard lock(mutex_);
  if (hidden_ == 0) return;
  platform_.MoveWindowExactly(hidden_, saved_place_);  // a window that went away stays gone
  hidden_ = 0;
}

bool WindowHider::Hidden() const {
  std::lock_guard lock(mutex_);
  return hidden_ != 0;
}

}  // namespace qs
