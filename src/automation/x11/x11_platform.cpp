/*
 * Answers desktop queries and carries out pointer, window and capture requests through one X
 * connection. Methods that use this connection hold the mutex for their whole body, so the
 * requests and replies of two threads do not mix. Window handles are X window ids, and window
 * geometry comes from PlaceOf, whose empty result becomes an empty answer or an early return. The
 * factories leave the shared connection alone and hand the objects they create a newly opened one.
 * Destruction sends its releases while the connection is still open.
 */
#include "automation/x11/x11_platform.h"

#include <X11/keysym.h>

#include "automation/x11/x11_automation.h"
#include "automation/x11/x11_hotkeys.h"
#include "automation/x11/x11_keymap.h"
#include "automation/x11/x11_pressed_inputs.h"
#include "automation/x11/x11_window_clues.h"
#include "automation/x11/x11_windows.h"

namespace qs::x11 {

// The display is opened before the object exists, because the constructor hands it to the grabber
// at once; a failed open therefore yields null and no half-built platform. The constructor is
// private, which rules out make_shared.
std::shared_ptr<X11Platform> X11Platform::Connect(const std::string& display_name) {
  DisplayPtr display = OpenDisplay(display_name);
  if (!display) return nullptr;
  return std::shared_ptr<X11Platform>(new X11Platform(display_name, std::move(display)));
}

// Members are initialised in the order the class declares them. The name is copied into binding_
// before it is moved into restorer_, and display_ is set before grabber_ asks for its pointer.
// Swapping the declarations would break either step.
X11Platform::X11Platform(std::string display_name, DisplayPtr display)
    : binding_(std::make_shared<X11Binding>(display_name)),
      restorer_(std::make_shared<LentKeycodeRestorer>(std::move(display_name))),
      display_(std::move(display)),
      grabber_(display_.get()) {}

X11Platform::~X11Platform() {
  // Keys and buttons still down outlive our connections in the server: let go of them first.
  ReleasePressedInputs(display_.get());
  // This still needs the open connection, which closes only when display_ is destroyed after this
  // body.
  restorer_->Finish(display_.get());
}

std::shared_ptr<AutomationPlugin> X11Platform::CreateAutomation() {
  return std::make_shared<X11Automation>(binding_, restorer_, OpenDisplay(binding_->DisplayName()));
}

ScreenPoint X11Platform::CursorPosition() {
  std::lock_guard lock(mutex_);
  Window root = None;
  Window child = None;
  ScreenPoint point;
  int win_x = 0;
  int win_y = 0;
  unsigned int mask = 0;
  // Xlib writes through each of these pointers, so the results nobody reads need variables too.
  XQueryPointer(display_.get(), DefaultRootWindow(display_.get()), &root, &child, &point.x, &point.y, &win_x, &win_y,
                &mask);
  return point;
}

void X11Platform::MovePointer(ScreenPoint point) {
  std::lock_guard lock(mutex_);
  Display* display = display_.get();
  // With no source window the warp is unconditional, and the root as destination makes the
  // coordinates absolute. The flush below sends the request now rather than with some later call,
  // but does not wait for the server to act on it.
  XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, point.x, point.y);
  XFlush(display);
}

ScreenRect X11Platform::ScreenSize() {
  std::lock_guard lock(mutex_);
  const int screen = DefaultScreen(display_.get());
  return {0, 0, DisplayWidth(display_.get(), screen), DisplayHeight(display_.get(), screen)};
}

WindowHandle X11Platform::WindowFromPoint(ScreenPoint point) {
  std::lock_guard lock(mutex_);
  return static_cast<WindowHandle>(WindowAtPoint(display_.get(), point.x, point.y));
}

std::string X11Platform::WindowTitle(WindowHandle window) {
  std::lock_guard lock(mutex_);
  return TitleOf(display_.get(), window);
}

// Goes through the root's children in the server's stacking order, bottom first, and leaves out
// those that are not viewable or whose place cannot be read. An empty list also results when the
// tree query fails.
std::vector<WindowHandle> X11Platform::TopLevelWindows() {
  std::lock_guard lock(mutex_);
  Display* d = display_.get();
  std::vector<WindowHandle> windows;
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count) == 0) return windows;
  for (unsigned int i = 0; i < count; ++i) {
    const auto place = PlaceOf(d, children[i]);
    if (!place || !place->viewable) continue;
    // Under a window manager the root's child is a frame; the window the user knows is the
    // client inside it, which RootOwnerOf finds from any of the frame's descendants.
    Window shown = children[i];
    Window r = None;
    Window p = None;
    Window* inner = nullptr;
    unsigned int inner_count = 0;
    // Only a child of the root without a title is looked into, and only one level deep. The first
    // inner window with a title takes its place; when there is none, the untitled window itself is
    // listed.
    if (TitleOf(d, shown).empty() && XQueryTree(d, shown, &r, &p, &inner, &inner_count) != 0) {
      for (unsigned int j = 0; j < inner_count; ++j) {
        if (!TitleOf(d, inner[j]).empty()) {
          shown = inner[j];
          break;
        }
      }
      if (inner != nullptr) XFree(inner);
    }
    windows.push_back(static_cast<WindowHandle>(shown));
  }
  if (children != nullptr) XFree(children);
  return windows;
}

std::optional<ScreenRect> X11Platform::WindowRect(WindowHandle window) {
  std::lock_guard lock(mutex_);
  // A framed top-level's outer rectangle is its frame's, where MoveWindowTo puts it.
  const Window outer = OuterWindowOf(display_.get(), static_cast<Window>(window));
  if (outer == None) return std::nullopt;
  const std::optional<WindowPlace> place = PlaceOf(display_.get(), outer);
  if (!place) return std::nullopt;
  // The width and height leave out the border, which lies on both sides: a window 200 wide with a
  // border of 2 spans 204.
  return ScreenRect{place->outer_x, place->outer_y, place->width + 2 * place->border,
                    place->height + 2 * place->border};
}

std::optional<ScreenPoint> X11Platform::ClientOrigin(WindowHandle window) {
  std::lock_guard lock(mutex_);
  // Asks about the window itself, not the outer window that WindowRect measures, so the point is
  // where its own contents begin.
  const std::optional<WindowPlace> place = PlaceOf(display_.get(), window);
  if (!place) return std::nullopt;
  return ScreenPoint{place->client_x, place->client_y};
}

WindowHandle X11Platform::RootOwner(WindowHandle window) {
  std::lock_guard lock(mutex_);
  return static_cast<WindowHandle>(RootOwnerOf(display_.get(), window));
}

WindowClues X11Platform::ReadWindowClues(WindowHandle window) {
  std::lock_guard lock(mutex_);
  return CluesOf(display_.get(), window);
}

bool X11Platform::MoveWindowTo(WindowHandle window, ScreenPoint point) {
  std::lock_guard lock(mutex_);
  // Inside the class the plain name finds this member, so the namespace must be written to reach
  // the free function.
  return x11::MoveWindowTo(display_.get(), window, point.x, point.y);
}

bool X11Platform::MoveWindowExactly(WindowHandle window, ScreenPoint point) {
  std::lock_guard lock(mutex_);
  return x11::MoveWindowExactly(display_.get(), window, point.x, point.y);
}

// Inverting twice restores the pixels, so a second call erases the frame the first one drew,
// provided the window has kept its place and size and nothing beneath was redrawn in between.
void X11Platform::InvertFrame(WindowHandle window) {
  std::lock_guard lock(mutex_);
  Display* d = display_.get();
  const std::optional<WindowPlace> place = PlaceOf(d, window);
  if (!place) return;
  const int left = place->outer_x;
  const int top = place->outer_y;
  const int width = place->width + 2 * place->border;
  const int height = place->height + 2 * place->border;
  if (width <= 0 || height <= 0) return;
  XGCValues values{};
  values.function = GXinvert;
  values.subwindow_mode = IncludeInferiors;  // draw over the windows, not under them
  const Window root = DefaultRootWindow(d);
  GC gc = XCreateGC(d, root, GCFunction | GCSubwindowMode, &values);
  const auto band = [&](int x, int y, int w, int h) {
    // A window 4 high gives side bands of height -2; cast to unsigned that would become a huge
    // rectangle, so such bands are skipped.
    if (w > 0 && h > 0) XFillRectangle(d, root, gc, x, y, static_cast<unsigned int>(w), static_cast<unsigned int>(h));
  };
  const int right = left + width;
  const int bottom = top + height;
  // The side bands start below the top band and end above the bottom one, since a pixel inverted
  // twice would show no frame. For a window 100 by 50 the top covers rows 0 to 2, the bottom rows
  // 47 to 49, and the sides the 44 rows between.
  band(left, top, width, 3);
  band(left, top + 3, 3, height - 6);
  band(right - 3, top + 3, 3, height - 6);
  band(left, bottom - 3, width, 3);
  XFreeGC(d, gc);
  XSync(d, False);
}

namespace {

// Exposes the window and its descendants: each draws its contents again.
void ExposeTree(Display* d, Window window, int depth) {
  // Zero width and height reach to the window's far edges, and True asks the server for Expose
  // events, which make the client redraw.
  XClearArea(d, window, 0, 0, 0, 0, True);
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  // At depth 0 the window has been cleared already, but its children are left alone; this ends the
  // recursion.
  if (depth == 0 || XQueryTree(d, window, &root, &parent, &children, &count) == 0) return;
  for (unsigned int i = 0; i < count; ++i) ExposeTree(d, children[i], depth - 1);
  if (children != nullptr) XFree(children);
}

}  // namespace

void X11Platform::Repaint(WindowHandle window) {
  std::lock_guard lock(mutex_);
  if (window == 0) return;
  ErrorTrap trap(display_.get());  // the window may be gone, or go while we walk it
  constexpr int kMaxDepth = 16;
  ExposeTree(display_.get(), static_cast<Window>(window), kMaxDepth);
  trap.Check();
}

std::unique_ptr<HotkeyRegistry> X11Platform::CreateHotkeys() {
  return std::make_unique<X11HotkeyRegistry>(OpenDisplay(binding_->DisplayName()));
}

int X11Platform::ModifierKeysDown() {
  std::lock_guard lock(mutex_);
  Display* d = display_.get();
  char keys[32] = {};
  XQueryKeymap(d, keys);
  // By the keys themselves rather than the modifier state: a hand on a key is what counts.
  const auto down = [&](KeySym keysym) {
    // A keysym that no key carries gives keycode 0, which must not be looked up as if it were a
    // key.
    const KeyCode code = XKeysymToKeycode(d, keysym);
    // The server reports one bit per keycode, eight to a byte: keycode 37 is bit 5 of byte 4.
    return code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0;
  };
  int modifiers = kHotkeyNoModifier;
  if (down(XK_Control_L) || down(XK_Control_R)) modifiers |= kHotkeyCtrl;
  if (down(XK_Shift_L) || down(XK_Shift_R)) modifiers |= kHotkeyShift;
  if (down(XK_Alt_L) || down(XK_Alt_R) || down(XK_Meta_L)) modifiers |= kHotkeyAlt;
  return modifiers;
}

// Clips the region to the screen, so the image may be smaller than asked for and begins at the
// clipped corner. A region at x = -10 with width 50 gives left 0 and right 40, an image 40 wide.
// Without any overlap the image is empty.
Image X11Platform::CaptureScreen(std::optional<ScreenRect> region) {
  std::lock_guard lock(mutex_);
  Display* d = display_.get();
  const int screen = DefaultScreen(d);
  const ScreenRect whole{0, 0, DisplayWidth(d, screen), DisplayHeight(d, screen)};
  const ScreenRect wanted = region.value_or(whole);
  const int left = std::max(wanted.x, 0);
  const int top = std::max(wanted.y, 0);
  const int right = std::min(wanted.x + wanted.width, whole.width);
  const int bottom = std::min(wanted.y + wanted.height, whole.height);
  if (right <= left || bottom <= top) return {};
  return CaptureScreenArea(d, grabber_, left, top, right - left, bottom - top);
}

}  // namespace qs::x11
