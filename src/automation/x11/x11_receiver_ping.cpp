/*
 * Finds the top-level windows that list the ping protocol, sends each a ping and collects the
 * answers until all have come, time runs out or the caller stops the wait. Answers arrive as
 * client messages on the root window, so the root's event mask is widened before the pings go out
 * and put back at the end. A stamp unique to the call ties answers to their pings. The wait reads
 * the connection's event queue itself and drops whatever is not an answer, so the connection
 * should be one whose other events nobody needs.
 */
#include "automation/x11/x11_receiver_ping.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <atomic>

#include "automation/x11/x11_connection.h"

namespace qs::x11 {

namespace {

using Clock = std::chrono::steady_clock;

// How often a wait looks at `stopping` while no answer comes.
constexpr int kLookEveryMs = 5;

bool AnswersPings(Display* display, Window window, Atom ping) {
  Atom* protocols = nullptr;
  int count = 0;
  if (XGetWMProtocols(display, window, &protocols, &count) == 0 || protocols == nullptr) return false;
  const bool answers = std::find(protocols, protocols + count, ping) != protocols + count;
  XFree(protocols);
  return answers;
}

std::vector<Window> ListedClients(Display* display) {
  // True means the atom is only looked up, not created: where no client has ever named it there
  // can be no list, and the result is empty.
  const Atom list = XInternAtom(display, "_NET_CLIENT_LIST", True);
  std::vector<Window> clients;
  if (list == None) return clients;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // The length counts 32-bit units, so at most 65536 windows are read.
  if (XGetWindowProperty(display, DefaultRootWindow(display), list, 0, 65536, False, XA_WINDOW, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr) {
    if (format == 32) {
      const auto* windows = reinterpret_cast<const unsigned long*>(data);  // Xlib hands 32-bit items as longs
      clients.assign(windows, windows + count);
    }
    XFree(data);
  }
  return clients;
}

long NextStamp() {
  static std::atomic<long> stamp{1};
  // Stays within 31 bits because a format 32 message carries only 32 bits of each long; a larger
  // stamp would come back changed and match nothing.
  return stamp.fetch_add(1) & 0x7FFFFFFF;
}

}  // namespace

std::vector<Window> PingableWindows(Display* display) {
  ErrorTrap trap(display);  // a window may go away while we look
  std::vector<Window> candidates = ListedClients(display);
  Window root_back = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root_back, &parent, &children, &count) != 0 &&
      children != nullptr) {
    candidates.insert(candidates.end(), children, children + count);
    XFree(children);
  }
  // A window can be both a listed client and a child of the root, and unique drops only
  // neighbouring duplicates, hence the sort. Listed 5 and 9 with children 9 and 12 become 5, 9,
  // 12, and 9 is pinged once.
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
  std::vector<Window> pingable;
  for (Window window : candidates) {
    if (AnswersPings(display, window, ping)) pingable.push_back(window);
  }
  trap.Check();
  return pingable;
}

std::vector<Window> AwaitPingAnswers(Display* display, std::chrono::milliseconds limit,
                                     const std::function<bool()>& stopping) {
  std::vector<Window> waiting = PingableWindows(display);
  if (waiting.empty()) return waiting;
  const Window root = DefaultRootWindow(display);
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
  // Answers go to the root window, to whoever listens for changes of its children.
  XWindowAttributes root_attributes{};
  XGetWindowAttributes(display, root, &root_attributes);
  // XSelectInput replaces this connection's mask for the window, so the events already selected
  // are passed along with the new one.
  XSelectInput(display, root, root_attributes.your_event_mask | SubstructureNotifyMask);
  const long stamp = NextStamp();
  {
    ErrorTrap trap(display);
    for (Window window : waiting) {
      XEvent event{};
      event.xclient.type = ClientMessage;
      event.xclient.window = window;
      event.xclient.message_type = protocols;
      event.xclient.format = 32;
      event.xclient.data.l[0] = static_cast<long>(ping);
      event.xclient.data.l[1] = stamp;
      // The answer comes back addressed to the root with its data unchanged, so this item is what
      // tells which window answered.
      event.xclient.data.l[2] = static_cast<long>(window);
      XSendEvent(display, window, False, NoEventMask, &event);
    }
    trap.Check();  // also sends them
  }
  const Clock::time_point deadline = Clock::now() + limit;
  while (!waiting.empty()) {
    while (!waiting.empty() && XPending(display) > 0) {
      XEvent event{};
      XNextEvent(display, &event);
      // The stamp comparison turns away late answers to an earlier call, which would otherwise
      // count for pings still open.
      if (event.type != ClientMessage || event.xclient.message_type != protocols || event.xclient.format != 32 ||
          static_cast<Atom>(event.xclient.data.l[0]) != ping || event.xclient.data.l[1] != stamp) {
        continue;
      }
      std::erase(waiting, static_cast<Window>(event.xclient.data.l[2]));
    }
    const Clock::time_point now = Clock::now();
    // Checked only after the queue has been drained, so answers that have already arrived count
    // even when the limit is zero.
    if (waiting.empty() || now >= deadline || (stopping && stopping())) break;
    // Rounded up, since 0.4 ms left would otherwise become a timeout of 0 and the loop would spin
    // until the deadline. With 300 ms left the poll still lasts at most 5 ms, so that `stopping`
    // is asked again soon.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
    pollfd readable{ConnectionNumber(display), POLLIN, 0};
    poll(&readable, 1, static_cast<int>(std::min<long long>(left, kLookEveryMs)));
  }
  XSelectInput(display, root, root_attributes.your_event_mask);
  XFlush(display);
  return waiting;
}

}  // namespace qs::x11
