/*
 * Feeds input to X11 windows from the command line: focus, clicks, keys, text, a close request and
 * the forced end of a client. Input takes one of two routes. XTest makes the server act as if a
 * device had moved, so events go wherever pointer and focus are, while XSendEvent addresses one
 * given window and marks the event as sent. The commands return 2 for arguments they cannot read,
 * 1 when a key or a request fails and 0 otherwise; apart from XTestKey they watch for X errors
 * with an ErrorTrap.
 */
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <iconv.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "probe.h"

namespace probe {
namespace {

// X11 gives a character outside Latin-1 the keysym 0x01000000 plus its code point: U+4E2D becomes
// 0x01004E2D.
constexpr KeySym kUnicodeKeysymBase = 0x01000000;

// Expects window, x and y to be present; only the fourth argument, the button, may be left out and
// is then 1.
bool ReadPoint(const Args& args, Window* window, int* x, int* y, unsigned* button) {
  int number = 1;
  if (!ReadWindow(args[0], window) || !ReadInt(args[1], x) || !ReadInt(args[2], y)) return false;
  // The protocol holds a button in one byte, and 0 is no button, hence 1 to 255.
  if (args.size() > 3 && (!ReadInt(args[3], &number) || number < 1 || number > 255)) return false;
  *button = static_cast<unsigned>(number);
  return true;
}

// Keycode 0 is no real key, so it stands for both failures: an unknown name and a keysym that no
// key carries.
bool ReadKeysym(Display* display, const std::string& name, KeySym* keysym, KeyCode* keycode) {
  *keysym = XStringToKeysym(name.c_str());
  *keycode = *keysym == NoSymbol ? 0 : XKeysymToKeycode(display, *keysym);
  if (*keycode == 0) std::fprintf(stderr, "probe: no key for keysym '%s'\n", name.c_str());
  return *keycode != 0;
}

// The state field stays 0 from the initialiser, so the receiver sees the key without modifiers.
void SendKeyEvents(Display* display, Window window, KeyCode keycode) {
  XKeyEvent key{};
  key.display = display;
  key.window = window;
  key.root = DefaultRootWindow(display);
  key.subwindow = None;
  key.time = CurrentTime;
  key.same_screen = True;
  key.keycode = keycode;
  for (const int type : {KeyPress, KeyRelease}) {
    key.type = type;
    XEvent event{};
    event.xkey = key;
    // True lets the event climb to an ancestor if no client has selected this kind of event on the
    // window itself.
    XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
  }
  XFlush(display);
}

// Takes no window: the events go to whichever one has the focus. XSync waits until the server has
// processed both, so the caller may change the keyboard map afterwards.
void XTestKeyEvents(Display* display, KeyCode keycode) {
  XTestFakeKeyEvent(display, keycode, True, CurrentTime);
  XTestFakeKeyEvent(display, keycode, False, CurrentTime);
  XSync(display, False);
}

// Code points of a UTF-8 text (empty if it is not valid UTF-8).
std::vector<std::uint32_t> CodePoints(const std::string& utf8) {
  // One slot per byte is enough, since a character takes at least one byte in UTF-8.
  std::vector<std::uint32_t> points(utf8.size());
  // With the byte order named, iconv writes no byte order mark, which would otherwise count as a
  // character. The values are read back as native integers, so this relies on a little-endian
  // host.
  iconv_t cd = iconv_open("UTF-32LE", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  char* in = const_cast<char*>(utf8.data());
  std::size_t in_left = utf8.size();
  char* out = reinterpret_cast<char*>(points.data());
  std::size_t out_left = points.size() * sizeof(std::uint32_t);
  const bool ok = iconv(cd, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  // The unused space gives the count. 绑定 has 6 bytes, so 6 slots or 24 bytes; two characters fill
  // 8, 16 remain, and 6 - 16 / 4 = 2.
  points.resize(ok ? points.size() - out_left / sizeof(std::uint32_t) : 0);
  return points;
}

// A keycode with no keysyms at all, which can be borrowed and given back.
KeyCode SpareKeycode(Display* display) {
  int low = 0;
  int high = 0;
  XDisplayKeycodes(display, &low, &high);
  int per_code = 0;
  KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(low), high - low + 1, &per_code);
  KeyCode spare = 0;
  for (int code = high; code >= low && spare == 0; --code) {
    bool empty = true;
    // The map is one flat array with per_code entries for each keycode, starting at `low`.
    for (int k = 0; k < per_code; ++k) empty = empty && map[(code - low) * per_code + k] == NoSymbol;
    if (empty) spare = static_cast<KeyCode>(code);
  }
  XFree(map);
  return spare;
}

}  // namespace

int Focus(Display* display, const Args& args) {
  Window window = 0;
  if (!ReadWindow(args[0], &window)) return 2;
  ErrorTrap trap(display);
  // The server refuses the focus for a window that is not viewable; the trap turns that error into
  // result 1.
  XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
  return trap.Failed() ? 1 : 0;
}

int XTestClick(Display* display, const Args& args) {
  Window window = 0;
  int x = 0;
  int y = 0;
  unsigned button = 1;
  if (!ReadPoint(args, &window, &x, &y, &button)) return 2;
  ErrorTrap trap(display);
  int root_x = 0;
  int root_y = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &root_x, &root_y, &child);
  // Checked before anything is faked: for a bad window root_x and root_y are still 0, and the
  // click would land in the corner of the screen.
  if (trap.Failed()) {
    std::fprintf(stderr, "probe: no window %lu\n", window);
    return 1;
  }
  // A faked button event has no position of its own, so the pointer must be moved first.
  XTestFakeMotionEvent(display, DefaultScreen(display), root_x, root_y, CurrentTime);
  XTestFakeButtonEvent(display, button, True, CurrentTime);
  XTestFakeButtonEvent(display, button, False, CurrentTime);
  return trap.Failed() ? 1 : 0;
}

int XTestKey(Display* display, const Args& args) {
  KeySym keysym = NoSymbol;
  KeyCode keycode = 0;
  if (!ReadKeysym(display, args[0], &keysym, &keycode)) return 1;
  XTestKeyEvents(display, keycode);
  return 0;
}

// Leaves the real pointer where it is; the position exists only in the event, relative to the
// window and to the root.
int SendClick(Display* display, const Args& args) {
  Window window = 0;
  int x = 0;
  int y = 0;
  unsigned button = 1;
  if (!ReadPoint(args, &window, &x, &y, &button)) return 2;
  ErrorTrap trap(display);
  XButtonEvent click{};
  click.display = display;
  click.window = window;
  click.root = DefaultRootWindow(display);
  click.time = CurrentTime;
  click.x = x;
  click.y = y;
  Window child = 0;
  XTranslateCoordinates(display, window, click.root, x, y, &click.x_root, &click.y_root, &child);
  click.same_screen = True;
  click.button = button;
  for (const int type : {ButtonPress, ButtonRelease}) {
    click.type = type;
    XEvent event{};
    event.xbutton = click;
    XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
  }
  return trap.Failed() ? 1 : 0;
}

int SendKey(Display* display, const Args& args) {
  Window window = 0;
  if (!ReadWindow(args[0], &window)) return 2;
  KeySym keysym = NoSymbol;
  KeyCode keycode = 0;
  if (!ReadKeysym(display, args[1], &keysym, &keycode)) return 1;
  ErrorTrap trap(display);
  SendKeyEvents(display, window, keycode);
  return trap.Failed() ? 1 : 0;
}

// Each character the keyboard map lacks borrows a spare keycode. The receiver looks the keycode
// up only when it handles the event, so the mapping is held a while before it is given back.
int Type(Display* display, const Args& args) {
  Window window = 0;
  if (!ReadWindow(args[0], &window)) return 2;
  const bool xtest = args[1] == "xtest";
  if (!xtest && args[1] != "send") return 2;
  const KeyCode spare = SpareKeycode(display);
  ErrorTrap trap(display);
  for (const std::uint32_t point : CodePoints(args[2])) {
    // Latin-1 characters have their code point as keysym, so "A" is 0x41 in both.
    const KeySym keysym = point < 0x100 ? point : kUnicodeKeysymBase + point;
    // A keysym on a shifted level would need the modifier too; a borrowed keycode needs none.
    KeyCode keycode = XKeysymToKeycode(display, keysym);
    // XKeysymToKeycode also finds keysyms on shifted levels. For "A" it usually gives the key
    // whose level 0 is "a"; the two differ, so "A" borrows a keycode.
    const bool borrowed = keycode == 0 || XkbKeycodeToKeysym(display, keycode, 0, 0) != keysym;
    if (borrowed) {
      if (spare == 0) {
        std::fprintf(stderr, "probe: no spare keycode to type U+%04X\n", point);
        return 1;
      }
      // The same keysym on both levels, so the result does not depend on Shift.
      KeySym syms[2] = {keysym, keysym};
      XChangeKeyboardMapping(display, spare, 2, syms, 1);
      XSync(display, False);
      // Gives clients a moment to learn of the new mapping before the key arrives.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      keycode = spare;
    }
    if (xtest) {
      XTestKeyEvents(display, keycode);
    } else {
      SendKeyEvents(display, window, keycode);
    }
    if (borrowed) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      // Emptying the keycode makes it spare again, for the next character and for later runs.
      KeySym none[2] = {NoSymbol, NoSymbol};
      XChangeKeyboardMapping(display, spare, 2, none, 1);
      XSync(display, False);
    }
  }
  return trap.Failed() ? 1 : 0;
}

// Only asks: the window gets the WM_DELETE_WINDOW message a window manager would send, and its
// program decides what to do.
int Close(Display* display, const Args& args) {
  Window window = 0;
  if (!ReadWindow(args[0], &window)) return 2;
  ErrorTrap trap(display);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window.
  XSendEvent(display, window, False, NoEventMask, &event);
  return trap.Failed() ? 1 : 0;
}

// Unlike Close, this makes the server cut the connection of the client that created the window, so
// its program has no say.
int KillClient(Display* display, const Args& args) {
  Window window = 0;
  if (!ReadWindow(args[0], &window)) return 2;
  ErrorTrap trap(display);
  XKillClient(display, window);
  return trap.Failed() ? 1 : 0;
}

}  // namespace probe
