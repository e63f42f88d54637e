/*
 * Turns pointer and key actions into X requests in two ways: XTest events that the server handles
 * as real input, and events filled in by hand and sent to one window. DeepestAt finds a window and
 * matching coordinates that can serve as the place for SendMotion and SendButton. Pointer
 * positions are clamped to the protocol's range before they go out. Presses and releases of both
 * kinds are noted once queued, which lets the handler of a lost connection release what is still
 * down.
 */
#include "automation/x11/x11_input.h"

#include <X11/extensions/XTest.h>

#include <cstdint>

#include "automation/x11/x11_connection.h"
#include "automation/x11/x11_coordinates.h"
#include "automation/x11/x11_pressed_inputs.h"

namespace qs::x11 {

void FakeMotion(Display* display, int screen_x, int screen_y) {
  // The last argument is a delay in milliseconds; CurrentTime is 0, so the server acts without
  // waiting.
  XTestFakeMotionEvent(display, DefaultScreen(display), ProtocolCoordinate(screen_x), ProtocolCoordinate(screen_y),
                       CurrentTime);
}

void FakeButton(Display* display, unsigned int button, bool press) {
  XTestFakeButtonEvent(display, button, press ? True : False, CurrentTime);
  NotePressedButton(display, button, press);
}

void FakeKey(Display* display, KeyCode code, bool press) {
  XTestFakeKeyEvent(display, code, press ? True : False, CurrentTime);
  NotePressedKey(display, code, press);
}

void SendMotion(Display* display, const PointerEventPlace& place, unsigned int state) {
  XEvent event{};
  XMotionEvent& motion = event.xmotion;
  motion.type = MotionNotify;
  motion.display = display;
  motion.window = place.window;
  motion.root = DefaultRootWindow(display);
  motion.x = ProtocolCoordinate(place.x);
  motion.y = ProtocolCoordinate(place.y);
  motion.x_root = ProtocolCoordinate(place.root_x);
  motion.y_root = ProtocolCoordinate(place.root_y);
  motion.state = state;
  motion.same_screen = True;
  ErrorTrap trap(display);
  // Propagate is True: if no client selected motion on this window, the server tries its
  // ancestors. The trap closes without Check(), so sending costs no round trip; a late error is
  // dropped unless an outer trap is still open.
  XSendEvent(display, place.window, True, PointerMotionMask, &event);
}

void SendButton(Display* display, const PointerEventPlace& place, unsigned int button, unsigned int state, bool press) {
  XEvent event{};
  XButtonEvent& b = event.xbutton;
  b.type = press ? ButtonPress : ButtonRelease;
  b.display = display;
  b.window = place.window;
  b.root = DefaultRootWindow(display);
  b.x = ProtocolCoordinate(place.x);
  b.y = ProtocolCoordinate(place.y);
  b.x_root = ProtocolCoordinate(place.root_x);
  b.y_root = ProtocolCoordinate(place.root_y);
  b.state = state;
  b.button = button;
  b.same_screen = True;
  ErrorTrap trap(display);
  // The mask has to match the event type, since the server delivers to clients that selected it.
  XSendEvent(display, place.window, True, press ? ButtonPressMask : ButtonReleaseMask, &event);
  NoteSentButton(display, place, button, state, press);
}

void SendKey(Display* display, Window window, KeyCode code, unsigned int state, bool press) {
  XEvent event{};
  XKeyEvent& key = event.xkey;
  key.type = press ? kKeyPressEvent : kKeyReleaseEvent;
  key.display = display;
  key.window = window;
  key.root = DefaultRootWindow(display);
  // Key events carry a fixed position, so the pointer need not be queried.
  key.x = 1;
  key.y = 1;
  key.x_root = 1;
  key.y_root = 1;
  key.state = state;
  key.keycode = code;
  key.same_screen = True;
  ErrorTrap trap(display);
  XSendEvent(display, window, True, press ? KeyPressMask : KeyReleaseMask, &event);
  NoteSentKey(display, window, code, state, press);
}

PointerEventPlace DeepestAt(Display* display, Window window, int x, int y) {
  x = ProtocolCoordinate(x);
  y = ProtocolCoordinate(y);
  PointerEventPlace place{window, x, y, x, y};
  ErrorTrap trap(display);
  Window child = None;
  int origin_x = 0;
  int origin_y = 0;
  // The window's origin on the screen, and the point from there in 64 bits: the server's own
  // translation of a point near the edge of the range would wrap round.
  if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &origin_x, &origin_y, &child) ||
      trap.Check() != 0) {
    return place;
  }
  // With an origin of 200 and x at 32700 the sum is 32900, which is clamped to 32767. The walk
  // below leaves this screen point alone, as it is the same for every descendant.
  place.root_x = ProtocolCoordinate(std::int64_t{origin_x} + x);
  place.root_y = ProtocolCoordinate(std::int64_t{origin_y} + y);
  // Walk down through the mapped children that contain the point, whatever covers them.
  Window current = window;
  int cx = x;
  int cy = y;
  for (int depth = 0; depth < 64; ++depth) {
    Window next = None;
    int same_x = 0;
    int same_y = 0;
    // Translating from a window to itself keeps the point and yields the child containing it; None
    // ends the walk.
    if (!XTranslateCoordinates(display, current, current, cx, cy, &same_x, &same_y, &next) || trap.Check() != 0 ||
        next == None) {
      break;
    }
    Window ignored = None;
    int nx = 0;
    int ny = 0;
    if (!XTranslateCoordinates(display, current, next, cx, cy, &nx, &ny, &ignored) || trap.Check() != 0) break;
    // Window and point advance together only after both translations succeeded, so a child that
    // vanishes midway leaves the last good window with its own coordinates.
    current = next;
    cx = nx;
    cy = ny;
  }
  place.window = current;
  place.x = cx;
  place.y = cy;
  return place;
}

}  // namespace qs::x11
