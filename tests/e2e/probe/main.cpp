/*
 * Runs one probe command against the X display and hands its exit status back to the shell. The
 * first argument is looked up in a table that pairs a name with a handler and the least number of
 * arguments it needs; the rest become a vector of strings passed to that handler. Status 2 means
 * the command line was not usable, 1 that the display could not be opened; otherwise the handler's
 * own status is returned.
 */
#include <X11/Xlib.h>

#include <clocale>
#include <cstdio>
#include <string_view>

#include "probe.h"

namespace {

// main checks `arguments` before it calls `run`, so a handler may index that many entries
// unchecked; optional ones, such as a click's button, lie beyond it and need a size test in the
// handler.
struct Command {
  std::string_view name;
  std::size_t arguments;  // least number of arguments
  int (*run)(Display*, const probe::Args&);
};

constexpr Command kCommands[] = {
    {"pixel", 3, probe::Pixel},        {"geometry", 1, probe::Geometry},    {"title", 2, probe::Title},
    {"exists", 1, probe::Exists},      {"focus", 1, probe::Focus},          {"xtest-click", 3, probe::XTestClick},
    {"xtest-key", 1, probe::XTestKey}, {"send-click", 3, probe::SendClick}, {"send-key", 2, probe::SendKey},
    {"type", 3, probe::Type},          {"close", 1, probe::Close},          {"kill-client", 1, probe::KillClient},
    {"held", 0, probe::Held},          {"capture", 4, probe::Capture},      {"keymap", 0, probe::Keymap},
    {"stacking", 0, probe::Stacking},
};

int Usage() {
  std::fputs(
      "usage: probe COMMAND ARGS... (on $DISPLAY; WINDOW decimal or 0x hexadecimal, X Y client coordinates)\n"
      "  pixel WINDOW X Y            print the colour there as RRGGBB\n"
      "  geometry WINDOW             print the client area on the screen: X Y W H\n"
      "  capture X Y W H             print what the screen shows there, a row of RRGGBB per line\n"
      "  title WINDOW net|wm         print _NET_WM_NAME, or WM_NAME decoded to UTF-8\n"
      "  exists WINDOW               status 0 if the window exists\n"
      "  focus WINDOW                give it the input focus\n"
      "  xtest-click WINDOW X Y [B]  move the real pointer there and click button B (1) with XTest\n"
      "  xtest-key KEYSYM            press and release a key with XTest (goes to the focus)\n"
      "  send-click WINDOW X Y [B]   XSendEvent a press and a release of button B (1)\n"
      "  send-key WINDOW KEYSYM      XSendEvent a key press and release\n"
      "  type WINDOW xtest|send TEXT type UTF-8 text, remapping a spare keycode for characters\n"
      "                              the keyboard map lacks (xtest types to the focus)\n"
      "  close WINDOW                send WM_DELETE_WINDOW\n"
      "  stacking                    print the root's mapped children, bottom of the stack first\n"
      "  kill-client WINDOW          close the connection of the window's owner (XKillClient)\n"
      "  held                        print the keys (key NAME) and pointer buttons (button N) down\n"
      "  keymap                      print the keyboard map: CODE and its keysyms in hex, per line\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string_view name = argv[1];
  for (const Command& command : kCommands) {
    if (command.name != name) continue;
    const probe::Args args(argv + 2, argv + argc);
    // Checked before the display is opened, so a usage mistake is reported even with no X server.
    // `send-key 0x1` leaves one argument where two are needed and gives status 2.
    if (args.size() < command.arguments) return Usage();
    std::setlocale(LC_ALL, "C.UTF-8");  // WM_NAME in compound text decodes to UTF-8 only in a UTF-8 locale
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
      std::fprintf(stderr, "probe: cannot open the display\n");
      return 1;
    }
    const int status = command.run(display, args);
    // Closing also sends requests still in the output buffer, so a command's last events are not
    // lost.
    XCloseDisplay(display);
    return status;
  }
  return Usage();
}
