#pragma once

#include <X11/Xlib.h>

#include "options.h"

namespace target {

// The top-level window, not yet mapped: titles (WM_NAME and _NET_WM_NAME in UTF-8), WM_CLASS,
// _NET_WM_PID, the asked-for position and size as user-specified hints, and WM_DELETE_WINDOW.
Window CreateTargetWindow(Display* display, const Options& options, long event_mask);

}  // namespace target
