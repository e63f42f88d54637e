#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "automation/x11/x11_xlib.h"

namespace qs::x11 {

// A client answers a window manager's ping (_NET_WM_PING) only once it has read every event
// that reached it before the ping, keys typed into it included. So once every top-level window
// that answers pings has answered one sent now, they have all read what was typed before, and
// with it the keyboard map those keys needed: a keycode lent for those keys may then change.
// Not every client that lists the protocol answers another client's ping (Qt 6 does not): the
// limit of a wait is also how long such a window is given.

// The top-level windows that say they answer pings: the window manager's clients where it
// lists them, and the root window's own children (the top-level windows when none runs).
std::vector<Window> PingableWindows(Display* display);

// Pings every window of PingableWindows and waits until each has answered, at most `limit`,
// or until `stopping` says so (it is asked every few milliseconds). Returns the windows that
// did not answer (a busy or hung client, a window that went away). Windows that do not answer
// pings at all are not waited for. Uses only the display it is given; it must not be read by
// another thread meanwhile.
std::vector<Window> AwaitPingAnswers(Display* display, std::chrono::milliseconds limit,
                                     const std::function<bool()>& stopping = {});

}  // namespace qs::x11
