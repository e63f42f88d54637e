#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

// A small X client for end-to-end tests: reads what a window shows and sends it input the ways
// the automation backends do (XTest as a user would, XSendEvent as a background sender would).
namespace probe {

using Args = std::vector<std::string>;

// Each command prints its answer on standard output and returns the exit status (0 done,
// 1 failed with a message on standard error).
int Pixel(Display* display, const Args& args);       // WINDOW X Y -> RRGGBB
int Geometry(Display* display, const Args& args);    // WINDOW -> "X Y W H" (client area on the screen)
int Capture(Display* display, const Args& args);     // X Y W H -> one line of RRGGBB per screen row
int Title(Display* display, const Args& args);       // WINDOW net|wm -> _NET_WM_NAME or the decoded WM_NAME
int Exists(Display* display, const Args& args);      // WINDOW -> status 0 if it exists, 1 if not
int Focus(Display* display, const Args& args);       // WINDOW
int XTestClick(Display* display, const Args& args);  // WINDOW X Y [BUTTON]: pointer moved there, then a click
int XTestKey(Display* display, const Args& args);    // KEYSYM: a press and release to whatever has the focus
int SendClick(Display* display, const Args& args);   // WINDOW X Y [BUTTON]: XSendEvent press and release
int SendKey(Display* display, const Args& args);     // WINDOW KEYSYM: XSendEvent press and release
int Type(Display* display, const Args& args);        // WINDOW xtest|send TEXT: characters off the keyboard map too
int Close(Display* display, const Args& args);       // WINDOW: WM_DELETE_WINDOW, as a window manager asks
int KillClient(Display* display, const Args& args);  // WINDOW: the server drops the owner's connection
int Held(Display* display, const Args& args);        // -> "key NAME" and "button N" lines for what is down
int Keymap(Display* display, const Args& args);      // -> "CODE KEYSYM..." per keycode, keysyms in hex
int Stacking(Display* display, const Args& args);    // -> the root's mapped children, one id a line, bottom first

// Shared helpers.
bool ReadWindow(const std::string& text, Window* window);
bool ReadInt(const std::string& text, int* value);

// X errors in its lifetime are caught rather than fatal; Failed() syncs and tells whether any came.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;
  bool Failed();

 private:
  Display* display_;
  int (*previous_)(Display*, XErrorEvent*);
};

}  // namespace probe
