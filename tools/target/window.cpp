/*
 * Creates the top-level window and attaches the properties a window manager reads from it, then
 * returns it unmapped. The order matters to the caller: hints such as the initial state and
 * position are consulted when the window is mapped, so they are all set first.
 */
#include "window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <string>

namespace target {

Window CreateTargetWindow(Display* display, const Options& options, long event_mask) {
  const int screen = DefaultScreen(display);
  XSetWindowAttributes attributes{};
  attributes.event_mask = event_mask;
  attributes.background_pixel = BlackPixel(display, screen);
  const Window window =
      XCreateWindow(display, RootWindow(display, screen), options.x.value_or(0), options.y.value_or(0),
                    static_cast<unsigned>(options.width), static_cast<unsigned>(options.height), 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWEventMask | CWBackPixel, &attributes);

  // Xutf8SetWMProperties writes WM_NAME in the locale's encoding (COMPOUND_TEXT where needed) and
  // _NET_WM_NAME is set by hand in UTF-8, which is what window lists read first.
  std::string title = options.title;
  // XClassHint holds plain char pointers into these strings, so both must stay alive until the
  // properties call below.
  std::string res_name = "target";
  std::string res_class = "QingsuoTarget";
  XClassHint class_hint{res_name.data(), res_class.data()};
  XSizeHints size_hints{};
  size_hints.flags = USSize | PSize;
  size_hints.width = options.width;
  size_hints.height = options.height;
  // Without a requested x the position flags stay off, leaving placement to the window manager
  // although the window was created at 0.
  if (options.x) {
    size_hints.flags |= USPosition | PPosition;
    size_hints.x = *options.x;
    size_hints.y = *options.y;
  }
  XWMHints wm_hints{};
  wm_hints.flags = InputHint | StateHint;
  wm_hints.input = True;
  wm_hints.initial_state = NormalState;
  Xutf8SetWMProperties(display, window, title.c_str(), title.c_str(), nullptr, 0, &size_hints, &wm_hints, &class_hint);

  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  for (const char* name : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"}) {
    XChangeProperty(display, window, XInternAtom(display, name, False), utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
  }
  // Xlib takes format 32 data as an array of long, even where long is 64 bits, so a narrower pid
  // variable would be read past its end.
  const long pid = static_cast<long>(getpid());
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  // With this protocol set, a close request arrives as a ClientMessage and the window stays until
  // the program acts on it.
  Atom delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &delete_window, 1);
  return window;
}

}  // namespace target
