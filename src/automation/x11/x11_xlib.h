#pragma once

// Xlib for the backend. Its event-type macros KeyPress and KeyRelease clash with the
// automation interface's method names, so they live on as constants instead. Include this
// in place of <X11/Xlib.h>.
#include <X11/Xlib.h>

namespace qs::x11 {
inline constexpr int kKeyPressEvent = KeyPress;
inline constexpr int kKeyReleaseEvent = KeyRelease;
}  // namespace qs::x11

#undef KeyPress
#undef KeyRelease
