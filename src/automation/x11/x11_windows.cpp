#include "automation/x11/x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <thread>

#include "automation/x11/x11_connection.h"
#include "automation/x11/x11_coordinates.h"
#include "core/interruption.h"

namespace qs::x11 {

namespace {

constexpr long kNormalState = 1;
constexpr long kIconicState = 3;

Atom AtomOf(Display* display, const char* name) { return XInternAtom(display, name, False); }

// The 32-bit items of a property (as longs, the way Xlib hands them out); empty when absent.
std::vector<unsigned long> LongProperty(Display* display, Window window, Atom property, Atom type) {
  Atom actual_type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  ErrorTrap trap(display);
  const int status = XGetWindowProperty(display, window, property, 0, 1024, False, type, &actual_type, &format, &count,
                                        &remaining, &data);
  std::vector<unsigned long> items;
  if (status == Success && data != nullptr && format == 32 && count > 0) {
    items.resize(count);
    std::memcpy(items.data(), data, count * sizeof(unsigned long));
  }
  if (data != nullptr) XFree(data);
  trap.Check();
  return items;
}

bool HasWmState(Display* display, Window window) {
  const Atom wm_state = AtomOf(display, "WM_STATE");
  return !LongProperty(display, window, wm_state, wm_state).empty();
}

// A window manager that follows the desktop conventions is running.
bool HasWindowManager(Display* display) {
  const Window root = DefaultRootWindow(display);
  return !LongProperty(display, root, AtomOf(display, "_NET_SUPPORTING_WM_CHECK"), XA_WINDOW).empty();
}

Window ParentOf(Display* display, Window window, Window* root_out = nullptr) {
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  ErrorTrap trap(display);
  const Status status = XQueryTree(display, window, &root, &parent, &children, &count);
  if (children != nullptr) XFree(children);
  if (trap.Check() != 0 || status == 0) return None;
  if (root_out != nullptr) *root_out = root;
  return parent;
}

std::vector<Window> ChildrenOf(Display* display, Window window) {
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  ErrorTrap trap(display);
  const Status status = XQueryTree(display, window, &root, &parent, &children, &count);
  std::vector<Window> result;
  if (status != 0 && children != nullptr) result.assign(children, children + count);
  if (children != nullptr) XFree(children);
  trap.Check();
  return result;
}

void SetWmState(Display* display, Window window, long state) {
  const Atom wm_state = AtomOf(display, "WM_STATE");
  const long data[2] = {state, static_cast<long>(None)};
  XChangeProperty(display, window, wm_state, wm_state, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(data), 2);
}

// A window manager carries out activation, minimising and restoring in its own time; the
// caller's next step (XTest input to the activated window, a state query) must see it done.
// Bounded, for a manager that refuses: then the request is simply not honoured. A stop of the
// calling run ends the wait at once.
void AwaitManager(Display* display, const std::function<bool()>& done) {
  constexpr auto kPatience = std::chrono::milliseconds(500);
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  XSync(display, False);
  while (!done() && std::chrono::steady_clock::now() < deadline && !InterruptionRequested()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

struct Child {
  Window window = None;
  XWindowAttributes attributes{};
};

bool Contains(const XWindowAttributes& a, int x, int y) {
  return x >= a.x && y >= a.y && x < a.x + a.width + 2 * a.border_width && y < a.y + a.height + 2 * a.border_width;
}

bool Shown(const XWindowAttributes& a) { return a.map_state == IsViewable && a.c_class == InputOutput; }

}  // namespace

std::optional<WindowPlace> PlaceOf(Display* display, Window window) {
  if (window == None) return std::nullopt;
  ErrorTrap trap(display);
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0 || trap.Check() != 0) return std::nullopt;
  int x = 0;
  int y = 0;
  Window child = None;
  if (!XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child) || trap.Check() != 0) {
    return std::nullopt;
  }
  WindowPlace place;
  place.client_x = x;
  place.client_y = y;
  place.border = attributes.border_width;
  place.outer_x = x - attributes.border_width;
  place.outer_y = y - attributes.border_width;
  place.width = attributes.width;
  place.height = attributes.height;
  place.depth = attributes.depth;
  place.visual = attributes.visual;
  place.viewable = attributes.map_state == IsViewable;
  return place;
}

bool WindowExists(Display* display, Window window) {
  if (window == None) return false;
  ErrorTrap trap(display);
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) != 0 && trap.Check() == 0;
}

Window RootOwnerOf(Display* display, Window window) {
  Window current = window;
  Window root = None;
  Window parent = ParentOf(display, current, &root);
  if (parent == None) return None;
  while (true) {
    if (HasWmState(display, current) || parent == root) return current;
    current = parent;
    parent = ParentOf(display, current);
    if (parent == None) return None;
  }
}

Window WindowAtPoint(Display* display, int x, int y) {
  const Window root = DefaultRootWindow(display);
  Window current = root;
  std::vector<Child> level;  // the children of `current`'s parent, bottom first
  std::size_t chosen = 0;
  int px = x;  // the point inside `current`
  int py = y;
  while (true) {
    std::vector<Child> children;
    for (Window window : ChildrenOf(display, current)) {
      ErrorTrap trap(display);
      Child child{window, {}};
      if (XGetWindowAttributes(display, window, &child.attributes) != 0 && trap.Check() == 0) {
        children.push_back(child);
      }
    }
    std::size_t top = children.size();
    for (std::size_t i = children.size(); i-- > 0;) {
      if (Shown(children[i].attributes) && Contains(children[i].attributes, px, py)) {
        top = i;
        break;
      }
    }
    if (top == children.size()) break;
    const XWindowAttributes& a = children[top].attributes;
    px -= a.x + a.border_width;
    py -= a.y + a.border_width;
    current = children[top].window;
    level = std::move(children);
    chosen = top;
  }
  if (current == root) return None;
  // A child control under the point may lie below a larger sibling; the smallest one is meant.
  const auto parent_of_chosen = ParentOf(display, current);
  if (parent_of_chosen == root || level.empty()) return current;
  const XWindowAttributes& found = level[chosen].attributes;
  // The point in the parent's coordinates.
  const int qx = px + found.x + found.border_width;
  const int qy = py + found.y + found.border_width;
  long long best_area = static_cast<long long>(found.width) * found.height;
  Window best = current;
  for (std::size_t i = 0; i < chosen; ++i) {
    const XWindowAttributes& a = level[i].attributes;
    const long long area = static_cast<long long>(a.width) * a.height;
    if (Shown(a) && Contains(a, qx, qy) && area < best_area) {
      best_area = area;
      best = level[i].window;
    }
  }
  return best;
}

std::string TextProperty(Display* display, Window window, Atom property, Atom type, long max_bytes) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  std::string text;
  // The length is counted in 32-bit units.
  if (XGetWindowProperty(display, window, property, 0, (max_bytes + 3) / 4, False, type, &actual, &format, &count,
                         &remaining, &data) == Success &&
      data != nullptr && format == 8) {
    text.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  return text;
}

std::string TitleOf(Display* display, Window window) {
  if (window == None) return {};
  ErrorTrap trap(display);
  std::string title =
      TextProperty(display, window, AtomOf(display, "_NET_WM_NAME"), AtomOf(display, "UTF8_STRING"), 16384);
  if (!title.empty() || trap.Check() != 0) return title;
  XTextProperty text{};
  if (XGetWMName(display, window, &text) != 0 && text.value != nullptr) {
    char** list = nullptr;
    int items = 0;
    if (Xutf8TextPropertyToTextList(display, &text, &list, &items) >= Success && list != nullptr) {
      if (items > 0 && list[0] != nullptr) title = list[0];
      XFreeStringList(list);
    }
    XFree(text.value);
  }
  trap.Check();
  return title;
}

bool IsActive(Display* display, Window window) {
  const Window owner = RootOwnerOf(display, window);
  if (owner == None) return false;
  const std::vector<unsigned long> active =
      LongProperty(display, DefaultRootWindow(display), AtomOf(display, "_NET_ACTIVE_WINDOW"), XA_WINDOW);
  if (!active.empty() && active[0] != None) return RootOwnerOf(display, active[0]) == owner;
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  if (focus == None || focus == PointerRoot) return false;
  return RootOwnerOf(display, focus) == owner;
}

bool IsMinimized(Display* display, Window window) {
  const Window owner = RootOwnerOf(display, window);
  if (owner == None) return false;
  const Atom wm_state = AtomOf(display, "WM_STATE");
  const std::vector<unsigned long> state = LongProperty(display, owner, wm_state, wm_state);
  if (!state.empty() && static_cast<long>(state[0]) == kIconicState) return true;
  const Atom hidden = AtomOf(display, "_NET_WM_STATE_HIDDEN");
  for (unsigned long atom : LongProperty(display, owner, AtomOf(display, "_NET_WM_STATE"), XA_ATOM)) {
    if (atom == hidden) return true;
  }
  return false;
}

bool Activate(Display* display, Window window) {
  const Window owner = RootOwnerOf(display, window);
  if (owner == None) return false;
  if (IsMinimized(display, window)) Restore(display, window);
  ErrorTrap trap(display);
  if (HasWindowManager(display)) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = owner;
    event.xclient.message_type = AtomOf(display, "_NET_ACTIVE_WINDOW");
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // a pager-like request: honoured without focus-stealing checks
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  }
  XRaiseWindow(display, owner);
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  // BadMatch when the window is not viewable yet: the request above still raised it.
  trap.Check();
  if (HasWindowManager(display)) AwaitManager(display, [&] { return IsActive(display, window); });
  return true;
}

bool Minimize(Display* display, Window window) {
  const Window owner = RootOwnerOf(display, window);
  if (owner == None) return false;
  ErrorTrap trap(display);
  if (HasWindowManager(display)) {
    XIconifyWindow(display, owner, DefaultScreen(display));
    if (trap.Check() != 0) return false;
    AwaitManager(display, [&] { return IsMinimized(display, owner); });
    return true;
  }
  // Nobody would answer the iconify request: hide it and mark it the way a manager would.
  XUnmapWindow(display, owner);
  SetWmState(display, owner, kIconicState);
  return trap.Check() == 0;
}

bool Restore(Display* display, Window window) {
  const Window owner = RootOwnerOf(display, window);
  if (owner == None) return false;
  ErrorTrap trap(display);
  const bool managed = HasWindowManager(display);
  if (!managed && HasWmState(display, owner)) SetWmState(display, owner, kNormalState);
  XMapRaised(display, owner);
  if (trap.Check() != 0) return false;
  if (managed) {
    AwaitManager(display, [&] {
      const std::optional<WindowPlace> place = PlaceOf(display, owner);
      return !IsMinimized(display, owner) && place && place->viewable;
    });
  }
  return true;
}

bool MoveWindowTo(Display* display, Window window, int x, int y) {
  Window root = None;
  const Window parent = ParentOf(display, window, &root);
  if (parent == None) return false;
  std::int64_t target_x = x;
  std::int64_t target_y = y;
  // A managed top-level is placed in root coordinates by its manager; a nested window in its parent's.
  const bool managed = parent != root && HasWmState(display, window);
  if (parent != root && !managed) {
    const std::optional<WindowPlace> parent_place = PlaceOf(display, parent);
    if (!parent_place) return false;
    target_x -= parent_place->client_x;
    target_y -= parent_place->client_y;
  }
  const std::optional<WindowPlace> before = managed ? PlaceOf(display, window) : std::nullopt;
  ErrorTrap trap(display);
  XMoveWindow(display, window, ProtocolCoordinate(target_x), ProtocolCoordinate(target_y));
  if (trap.Check() != 0) return false;
  if (before) {
    AwaitManager(display, [&] {
      const std::optional<WindowPlace> now = PlaceOf(display, window);
      return !now || now->client_x != before->client_x || now->client_y != before->client_y;
    });
  }
  return true;
}

namespace {

// Moves a child of the root by the server alone. A request on a root child that is not
// override-redirect goes to the window manager, which may change it; with the attribute set for
// the moment of the move the server does it as asked. The server is grabbed meanwhile, so no
// other client's request meets the changed attribute, and the attribute is put back.
bool MoveBesideManager(Display* display, Window window, int x, int y) {
  ErrorTrap trap(display);
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0 || trap.Check() != 0) return false;
  XGrabServer(display);
  XSetWindowAttributes changed{};
  if (!attributes.override_redirect) {
    changed.override_redirect = True;
    XChangeWindowAttributes(display, window, CWOverrideRedirect, &changed);
  }
  XMoveWindow(display, window, ProtocolCoordinate(x), ProtocolCoordinate(y));
  if (!attributes.override_redirect) {
    changed.override_redirect = False;
    XChangeWindowAttributes(display, window, CWOverrideRedirect, &changed);
  }
  XUngrabServer(display);
  return trap.Check() == 0;
}

}  // namespace

bool MoveWindowExactly(Display* display, Window window, int x, int y) {
  // The manager is asked first: it learns the new place as far as it allows it and tells the
  // client, so a later change of its own (the client resizing itself) keeps to that place.
  if (!MoveWindowTo(display, window, x, y)) return false;
  const Window outer = OuterWindowOf(display, window);
  const std::optional<WindowPlace> place = PlaceOf(display, outer);
  if (!place) return false;
  if (place->outer_x == x && place->outer_y == y) return true;
  // Only a root child can have been held back by a manager; a nested window went where asked.
  Window root = None;
  if (ParentOf(display, outer, &root) != root) return false;
  return MoveBesideManager(display, outer, x, y);
}

Window OuterWindowOf(Display* display, Window window) {
  Window root = None;
  Window parent = ParentOf(display, window, &root);
  if (parent == None) return None;
  if (parent == root || !HasWmState(display, window)) return window;
  Window frame = window;
  while (parent != None && parent != root) {
    frame = parent;
    parent = ParentOf(display, frame);
  }
  return parent == None ? None : frame;
}

}  // namespace qs::x11
