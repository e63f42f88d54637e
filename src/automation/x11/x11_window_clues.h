#pragma once

#include "automation/platform_services.h"
#include "automation/x11/x11_xlib.h"

namespace qs::x11 {

// The class, property names and Tk registration of the top-level window holding `window`
// (the window itself when it carries a class). Empty when the window has gone.
WindowClues CluesOf(Display* display, Window window);

}  // namespace qs::x11
