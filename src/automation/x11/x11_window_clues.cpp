#include "automation/x11/x11_window_clues.h"

#include <cstdlib>
#include <string>

#include "automation/x11/x11_connection.h"
#include "automation/x11/x11_windows.h"

// Last: its macros (min, max, ...) would break the standard headers. It gives the server's
// resource-id mask.
#include <X11/Xatom.h>
#include <X11/Xlibint.h>
#include <X11/Xutil.h>

namespace qs::x11 {
namespace {

bool ReadClass(Display* display, Window window, WindowClues& clues) {
  XClassHint hint{};
  if (XGetClassHint(display, window, &hint) == 0) return false;
  if (hint.res_name != nullptr) clues.instance = hint.res_name;
  if (hint.res_class != nullptr) clues.class_name = hint.res_class;
  XFree(hint.res_name);
  XFree(hint.res_class);
  return true;
}

std::string RootText(Display* display, const char* name) {
  const Atom atom = XInternAtom(display, name, True);
  if (atom == None) return {};
  return TextProperty(display, DefaultRootWindow(display), atom, XA_STRING, 1 << 18);
}

// Every Tk application lists its communication window with its name on the root window
// ("InterpRegistry": lines of a hexadecimal window id and a name). A window of the same client
// (the same resource-id base) that still exists shows the program runs Tk; the liveness check
// keeps a stale line of a program that ended from naming a client that reuses its base.
bool MadeByTk(Display* display, Window window) {
  const std::string registry = RootText(display, "InterpRegistry");
  if (registry.empty()) return false;
  const XID mask = display->resource_mask;
  std::size_t start = 0;
  while (start < registry.size()) {
    std::size_t end = registry.find('\n', start);
    if (end == std::string::npos) end = registry.size();
    const std::string line = registry.substr(start, end - start);
    start = end + 1;
    const Window comm = std::strtoul(line.c_str(), nullptr, 16);
    if (comm != 0 && (comm & ~mask) == (window & ~mask) && WindowExists(display, comm)) return true;
  }
  return false;
}

}  // namespace

WindowClues CluesOf(Display* display, Window window) {
  WindowClues clues;
  ErrorTrap trap(display);
  // A toolkit marks its top-level window; child controls carry nothing.
  Window top = window;
  if (!ReadClass(display, window, clues)) {
    top = RootOwnerOf(display, window);
    if (top == None) return {};
    ReadClass(display, top, clues);
  }
  int count = 0;
  Atom* atoms = XListProperties(display, top, &count);
  if (atoms != nullptr) {
    for (int i = 0; i < count; ++i) {
      char* name = XGetAtomName(display, atoms[i]);
      if (name != nullptr) {
        clues.properties.emplace_back(name);
        XFree(name);
      }
    }
    XFree(atoms);
  }
  if (trap.Check() != 0) return {};
  // After the check: a stale line names a window that is gone, and asking after it is an error
  // this trap would see too.
  clues.tk_interpreter = MadeByTk(display, top);
  return clues;
}

}  // namespace qs::x11
