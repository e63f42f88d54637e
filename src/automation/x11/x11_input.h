#pragma once

#include "automation/x11/x11_xlib.h"

namespace qs::x11 {

// Real input through XTest: the server treats it as the user's, so it moves the pointer and
// goes to whatever window the pointer or the focus selects. Presses and releases, here and of
// the sent events below, are noted in x11_pressed_inputs.h. Nothing here flushes or waits:
// callers sync once the events of a call are queued (order on one connection is kept anyway).
void FakeMotion(Display* display, int screen_x, int screen_y);
void FakeButton(Display* display, unsigned int button, bool press);
void FakeKey(Display* display, KeyCode code, bool press);

// Synthetic events sent straight to one window (XSendEvent): the pointer and the focus stay
// where they are. (x, y) are coordinates inside `window`.
struct PointerEventPlace {
  Window window = None;
  int x = 0;
  int y = 0;
  int root_x = 0;
  int root_y = 0;
};
void SendMotion(Display* display, const PointerEventPlace& place, unsigned int state);
void SendButton(Display* display, const PointerEventPlace& place, unsigned int button, unsigned int state, bool press);
void SendKey(Display* display, Window window, KeyCode code, unsigned int state, bool press);

// The deepest viewable child of `window` at (x, y) in its coordinates (the window itself
// when no child is there), with the point and the screen point translated for it.
PointerEventPlace DeepestAt(Display* display, Window window, int x, int y);

}  // namespace qs::x11
