#pragma once

#include <optional>
#include <string>
#include <vector>

#include "automation/x11/x11_xlib.h"

namespace qs::x11 {

// Where a window lies, in root (screen) coordinates. Every query on a window that has gone
// answers nullopt / None / false.
struct WindowPlace {
  int outer_x = 0;  // top-left corner of the border
  int outer_y = 0;
  int client_x = 0;  // the window's own (0, 0)
  int client_y = 0;
  int width = 0;  // inside the border
  int height = 0;
  int border = 0;
  int depth = 0;
  Visual* visual = nullptr;
  bool viewable = false;
};

std::optional<WindowPlace> PlaceOf(Display* display, Window window);
bool WindowExists(Display* display, Window window);

// The window that holds this one as the desktop sees it: the nearest ancestor (or itself)
// carrying WM_STATE, else the ancestor that is a child of the root. None when gone.
Window RootOwnerOf(Display* display, Window window);

// Deepest viewable drawing window at a screen point; when it is not top-level, the
// smallest of it and its lower viewable siblings containing the point. None for the bare root.
Window WindowAtPoint(Display* display, int x, int y);

// _NET_WM_NAME, else WM_NAME, as UTF-8.
std::string TitleOf(Display* display, Window window);
// The bytes of an 8-bit property of the given type (at most `max_bytes`); empty when the window
// lacks it or it has another format.
std::string TextProperty(Display* display, Window window, Atom property, Atom type, long max_bytes);

bool IsActive(Display* display, Window window);
bool IsMinimized(Display* display, Window window);
bool Activate(Display* display, Window window);
bool Minimize(Display* display, Window window);
bool Restore(Display* display, Window window);
// Outer top-left corner to this screen point.
bool MoveWindowTo(Display* display, Window window, int x, int y);
// As MoveWindowTo, then, where a window manager kept the window elsewhere (openbox keeps a tenth
// of every window on the screen), its frame is moved the rest of the way without the manager.
bool MoveWindowExactly(Display* display, Window window, int x, int y);
// The window whose outer corner MoveWindowTo places: for a top-level a window manager framed,
// the frame (the root's child that holds it); otherwise the window itself. None when gone.
Window OuterWindowOf(Display* display, Window window);

}  // namespace qs::x11
