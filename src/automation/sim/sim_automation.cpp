/*
 * Plays window, mouse, keyboard and screen-reading calls against a desktop held in memory. Calls
 * that touch the desktop here take its mutex first, and the helpers ending in Locked count on it
 * being held. The binding steers later calls: its mouse mode decides where moves and clicks land,
 * its display mode whether ReadArea sees the window's own pixels or the stacked screen. Input ends
 * as records on the desktop, next to its pointer, focus and held buttons and keys. Colour and
 * picture calls go on to pixels_.
 */
#include "automation/sim/sim_automation.h"

#include <algorithm>

namespace qs {

namespace {

bool Contains(const SimRect& rect, ScreenPoint point) {
  // The right and bottom edges are outside: x = 10 with width 5 holds 10 to 14, so windows set
  // side by side never both claim a pixel.
  return point.x >= rect.x && point.y >= rect.y && point.x < rect.x + rect.width && point.y < rect.y + rect.height;
}

// The topmost shown window with this parent containing the point; later windows lie on top.
const SimWindow* TopmostAt(const std::vector<SimWindow>& windows, WindowHandle parent, ScreenPoint point) {
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    // The result points into the vector, so it is good only while the list stays unchanged.
    if (it->parent == parent && it->visible && !it->minimized && Contains(it->rect, point)) return &*it;
  }
  return nullptr;
}

std::uint32_t PixelOf(const SimWindow& window, int x, int y) {
  // Pixels lie row by row, rect.width to a row, and x and y count from the window's corner: with
  // width 4, (1, 2) is index 9. Nothing is checked here, so callers clip first.
  return window.pixels[static_cast<std::size_t>(y * window.rect.width + x)];
}

SimInput MakeInput(SimInputKind kind, WindowHandle window, const char* via, ScreenPoint point = {}) {
  SimInput input;
  input.kind = kind;
  input.x = point.x;
  input.y = point.y;
  input.window = window;
  input.via = via;
  return input;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.starts_with(prefix); }

}  // namespace

// Starts at the top-level windows (parent 0) and steps down to the deepest child under the point.
// The same screen point is used at each level, because child rectangles are in screen coordinates
// too. Gives 0 over the bare screen.
WindowHandle SimWindowAt(const std::vector<SimWindow>& windows, ScreenPoint point) {
  const SimWindow* found = TopmostAt(windows, 0, point);
  if (found == nullptr) return 0;
  while (const SimWindow* child = TopmostAt(windows, found->id, point)) found = child;
  return found->id;
}

SimAutomation::SimAutomation(std::shared_ptr<SimulatedDesktop> desktop) : desktop_(std::move(desktop)) {}

int SimAutomation::BindWindow(WindowHandle hwnd, const std::string& display, const std::string& mouse,
                              const std::string& keyboard, int /*mode*/) {
  std::lock_guard lock(desktop_->mutex_);
  // An unknown window leaves the earlier binding and remembered point as they were.
  if (desktop_->FindLocked(hwnd) == nullptr) return 0;
  desktop_->binding_ = {hwnd, display, mouse, keyboard};
  // The remembered point is relative to the window bound before, so it must not carry over to the
  // new one.
  remembered_point_.reset();
  return 1;
}

int SimAutomation::UnBindWindow() {
  std::lock_guard lock(desktop_->mutex_);
  desktop_->binding_ = {};
  remembered_point_.reset();
  return 1;
}

int SimAutomation::GetWindowState(WindowHandle hwnd, int query) {
  std::lock_guard lock(desktop_->mutex_);
  const SimWindow* window = desktop_->FindLocked(hwnd);
  if (window == nullptr) return 0;
  // Query 0 asks only whether the window exists, which the lookup has settled. Query 2 reads the
  // window's own flags, so a child of a minimized parent still counts as shown.
  switch (query) {
    case 0:
      return 1;
    case 1:
      return desktop_->focus_ == hwnd ? 1 : 0;
    case 2:
      return window->visible && !window->minimized ? 1 : 0;
    case 3:
      return window->minimized ? 1 : 0;
    default:
      return 0;
  }
}

int SimAutomation::SetWindowState(WindowHandle hwnd, int state) {
  std::lock_guard lock(desktop_->mutex_);
  SimWindow* window = desktop_->FindLocked(hwnd);
  if (window == nullptr) return 0;
  // State 1 restores the window, focuses it and records an activation; state 5 restores it without
  // either. An unknown state changes nothing and gives 0.
  switch (state) {
    case 1:
      window->minimized = false;
      desktop_->focus_ = hwnd;
      desktop_->Record(MakeInput(SimInputKind::Activate, hwnd, "SetWindowState"));
      return 1;
    case 2:
      window->minimized = true;
      // Focus is dropped only if this window had it; another window keeps its focus.
      if (desktop_->focus_ == hwnd) desktop_->focus_ = 0;
      return 1;
    case 5:
      window->minimized = false;
      return 1;
    default:
      return 0;
  }
}

int SimAutomation::MoveWindow(WindowHandle hwnd, int x, int y) {
  std::lock_guard lock(desktop_->mutex_);
  return desktop_->MoveLocked(hwnd, {x, y}, true) ? 1 : 0;  // children keep their place inside it
}

int SimAutomation::GetClientSize(WindowHandle hwnd, int& width, int& height) {
  std::lock_guard lock(desktop_->mutex_);
  const SimWindow* window = desktop_->FindLocked(hwnd);
  // Both sizes are written even for an unknown window, as zeros, so the return value is what tells
  // a missing window from an empty one.
  width = window == nullptr ? 0 : window->rect.width;
  height = window == nullptr ? 0 : window->rect.height;
  return window == nullptr ? 0 : 1;
}

int SimAutomation::GetClientRect(WindowHandle hwnd, int& x1, int& y1, int& x2, int& y2) {
  std::lock_guard lock(desktop_->mutex_);
  const SimWindow* window = desktop_->FindLocked(hwnd);
  const SimRect rect = window == nullptr ? SimRect{} : window->rect;
  x1 = rect.x;
  y1 = rect.y;
  // The second corner is one past the last pixel: x = 100 with width 50 gives 150.
  x2 = rect.x + rect.width;
  y2 = rect.y + rect.height;
  return window == nullptr ? 0 : 1;
}

SimAutomation::MouseFamily SimAutomation::MouseFamilyLocked() const {
  const SimulatedDesktop::Binding& binding = desktop_->binding_;
  if (binding.window == 0) return MouseFamily::kNormal;
  // Only the start of the mode name counts, so longer names beginning with "dx" or "windows" join
  // the same family, and other names act as normal.
  if (StartsWith(binding.mouse, "dx")) return MouseFamily::kDx;
  if (StartsWith(binding.mouse, "windows")) return MouseFamily::kWindows;
  return MouseFamily::kNormal;
}

ScreenPoint SimAutomation::OriginLocked(WindowHandle window) const {
  const SimWindow* found = desktop_->FindLocked(window);
  // A window that is not found has origin (0, 0), which leaves coordinates as plain screen
  // coordinates.
  return found == nullptr ? ScreenPoint{} : ScreenPoint{found->rect.x, found->rect.y};
}

SimAutomation::Target SimAutomation::TargetOfScreenPointLocked(ScreenPoint screen) const {
  WindowHandle window = desktop_->binding_.window;
  // A bound window takes the input even where it is covered or the point lies outside it; only
  // without a binding is the window under the point looked up.
  if (window == 0) window = SimWindowAt(desktop_->windows_, screen);
  if (window == 0) return {0, screen};
  const ScreenPoint origin = OriginLocked(window);
  // Screen to window coordinates: for a window at (100, 50), the screen point (90, 60) becomes
  // (-10, 10).
  return {window, {screen.x - origin.x, screen.y - origin.y}};
}

SimAutomation::Target SimAutomation::ClickTargetLocked() const {
  // In the windows family MoveTo leaves the real pointer alone, so clicks use the point it
  // remembered. Until the first MoveTo after binding there is none, and the real pointer decides.
  if (MouseFamilyLocked() == MouseFamily::kWindows && remembered_point_) {
    return {desktop_->binding_.window, *remembered_point_};
  }
  return TargetOfScreenPointLocked(desktop_->pointer_);
}

int SimAutomation::MoveTo(int x, int y) {
  std::lock_guard lock(desktop_->mutex_);
  const WindowHandle bound = desktop_->binding_.window;
  const ScreenPoint origin = OriginLocked(bound);
  const ScreenPoint screen{origin.x + x, origin.y + y};
  switch (MouseFamilyLocked()) {
    case MouseFamily::kWindows:
      // Kept relative to the window and unclamped. Returning here leaves the shared pointer and
      // the focus untouched.
      remembered_point_ = ScreenPoint{x, y};
      desktop_->Record(MakeInput(SimInputKind::PointerMove, bound, "MoveTo", {x, y}));
      return 1;
    case MouseFamily::kDx:
      // The dx family brings the bound window into focus before the pointer moves, and the
      // activation is recorded ahead of the move.
      desktop_->focus_ = bound;
      desktop_->Record(MakeInput(SimInputKind::Activate, bound, "MoveTo"));
      break;
    case MouseFamily::kNormal:
      break;
  }
  // The real pointer stays on the screen, as an X server keeps it: a point past the edge ends
  // at the edge, and what is clicked next is whatever lies there.
  const ScreenPoint kept{std::clamp(screen.x, 0, desktop_->screen_width_ - 1),
                         std::clamp(screen.y, 0, desktop_->screen_height_ - 1)};
  // With a screen 1920 wide and a window at x = 1900, MoveTo x = 50 asks for 1950 and ends at
  // 1919. The clamp needs a screen at least one pixel in each direction.
  desktop_->pointer_ = kept;
  // Worked out from the kept point, so the record shows where the pointer ended (19 in that
  // window), not what was asked for.
  const Target target = TargetOfScreenPointLocked(kept);
  desktop_->Record(MakeInput(SimInputKind::PointerMove, target.window, "MoveTo", target.point));
  return 1;
}

void SimAutomation::ButtonLocked(SimInputKind kind, int button, const char* via) {
  const Target target = ClickTargetLocked();
  SimInput input = MakeInput(kind, target.window, via, target.point);
  input.button = button;
  desktop_->Record(std::move(input));
  // Held buttons are stored negated, left as -1 and right as -3, while the record carries the
  // plain number.
  const int held = -button;
  if (kind == SimInputKind::ButtonDown) {
    desktop_->held_buttons_.insert(held);
  } else {
    // Erasing a button that is not held does nothing, so a lone release is still recorded.
    desktop_->held_buttons_.erase(held);
  }
}

int SimAutomation::LeftClick() {
  std::lock_guard lock(desktop_->mutex_);
  // Press and release happen under one lock, so no other call can slip in between them.
  ButtonLocked(SimInputKind::ButtonDown, 1, "LeftClick");
  ButtonLocked(SimInputKind::ButtonUp, 1, "LeftClick");
  return 1;
}

int SimAutomation::LeftDoubleClick() {
  std::lock_guard lock(desktop_->mutex_);
  // Recorded as down, up, down, up, each looking up its target afresh.
  for (int i = 0; i < 2; ++i) {
    ButtonLocked(SimInputKind::ButtonDown, 1, "LeftDoubleClick");
    ButtonLocked(SimInputKind::ButtonUp, 1, "LeftDoubleClick");
  }
  return 1;
}

int SimAutomation::LeftDown() {
  std::lock_guard lock(desktop_->mutex_);
  ButtonLocked(SimInputKind::ButtonDown, 1, "LeftDown");
  return 1;
}

int SimAutomation::LeftUp() {
  std::lock_guard lock(desktop_->mutex_);
  ButtonLocked(SimInputKind::ButtonUp, 1, "LeftUp");
  return 1;
}

int SimAutomation::RightClick() {
  std::lock_guard lock(desktop_->mutex_);
  ButtonLocked(SimInputKind::ButtonDown, 3, "RightClick");
  ButtonLocked(SimInputKind::ButtonUp, 3, "RightClick");
  return 1;
}

int SimAutomation::RightDown() {
  std::lock_guard lock(desktop_->mutex_);
  ButtonLocked(SimInputKind::ButtonDown, 3, "RightDown");
  return 1;
}

int SimAutomation::RightUp() {
  std::lock_guard lock(desktop_->mutex_);
  ButtonLocked(SimInputKind::ButtonUp, 3, "RightUp");
  return 1;
}

void SimAutomation::KeyLocked(SimInputKind kind, int code, const char* via) {
  const WindowHandle bound = desktop_->binding_.window;
  // Keys go to the bound window whatever has the focus. Without a binding they go to the focused
  // window, which is 0 when nothing has it.
  SimInput input = MakeInput(kind, bound != 0 ? bound : desktop_->focus_, via);
  input.code = code;
  desktop_->Record(std::move(input));
  if (kind == SimInputKind::KeyDown) {
    desktop_->held_keys_.insert(code);
  } else {
    desktop_->held_keys_.erase(code);
  }
}

int SimAutomation::KeyPress(int vk) {
  std::lock_guard lock(desktop_->mutex_);
  KeyLocked(SimInputKind::KeyDown, vk, "KeyPress");
  // Also lets go of a key that an earlier KeyDown left held.
  KeyLocked(SimInputKind::KeyUp, vk, "KeyPress");
  return 1;
}

int SimAutomation::KeyDown(int vk) {
  std::lock_guard lock(desktop_->mutex_);
  KeyLocked(SimInputKind::KeyDown, vk, "KeyDown");
  return 1;
}

int SimAutomation::KeyUp(int vk) {
  std::lock_guard lock(desktop_->mutex_);
  KeyLocked(SimInputKind::KeyUp, vk, "KeyUp");
  return 1;
}

int SimAutomation::SendTextLocked(WindowHandle hwnd, const std::string& text, const char* via) {
  // Text goes to the window named by the caller, regardless of binding and focus. An unknown
  // window gives 0 and no record.
  if (desktop_->FindLocked(hwnd) == nullptr) return 0;
  SimInput input = MakeInput(SimInputKind::Text, hwnd, via);
  input.text = text;
  desktop_->Record(std::move(input));
  return 1;
}

int SimAutomation::SendString(WindowHandle hwnd, const std::string& text) {
  std::lock_guard lock(desktop_->mutex_);
  return SendTextLocked(hwnd, text, "SendString");
}

int SimAutomation::SendString2(WindowHandle hwnd, const std::string& text) {
  std::lock_guard lock(desktop_->mutex_);
  return SendTextLocked(hwnd, text, "SendString2");
}

// Paints the shown children of `parent` from bottom to top, so later windows overwrite earlier
// ones. `area` places the image on the screen and `clip` limits what is painted, both in screen
// coordinates; `clip` must lie inside `area`, or writes would fall outside the image.
void SimAutomation::PaintLocked(Image& out, const ScreenRect& area, WindowHandle parent, const SimRect& clip) const {
  for (const SimWindow& window : desktop_->windows_) {
    // Skipping a hidden or minimized window skips its children as well, since they are reached
    // only through it.
    if (window.parent != parent || !window.visible || window.minimized) continue;
    const int left = std::max(window.rect.x, clip.x);
    const int top = std::max(window.rect.y, clip.y);
    const int right = std::min(window.rect.x + window.rect.width, clip.x + clip.width);
    const int bottom = std::min(window.rect.y + window.rect.height, clip.y + clip.height);
    if (left >= right || top >= bottom) continue;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        // With area.x = 100 and a window at x = 90, screen column 105 takes window column 15 and
        // lands in image column 5.
        out.At(x - area.x, y - area.y) = PixelOf(window, x - window.rect.x, y - window.rect.y);
      }
    }
    // Children show only inside their parent, above it and below the windows stacked higher.
    PaintLocked(out, area, window.id, {left, top, right - left, bottom - top});
  }
}

PixelArea SimAutomation::ReadArea(const ScreenRect& area) {
  std::lock_guard lock(desktop_->mutex_);
  // Counted before the checks, so reads that come back empty count too.
  ++desktop_->pixel_reads_;
  if (const WindowHandle bound = desktop_->binding_.window; bound != 0) {
    const SimWindow* window = desktop_->FindLocked(bound);
    if (window == nullptr) return {};
    // With a binding, the area and the returned rectangle are relative to the window, not the
    // screen.
    const ScreenRect clipped = ClipToBounds(area, window->rect.width, window->rect.height);
    if (clipped.width == 0) return {};
    // In these display modes the window can only be read as it appears on the screen, so windows
    // above it cover its pixels.
    if (window->screen_only_modes.contains(desktop_->binding_.display)) {
      Image image(clipped.width, clipped.height, 0x000000u);  // off the screen reads black
      const ScreenRect place{window->rect.x + clipped.x, window->rect.y + clipped.y, clipped.width, clipped.height};
      const ScreenRect shown = ClipToBounds(place, desktop_->screen_width_, desktop_->screen_height_);
      // The image keeps the full size of `place` while only the part on the screen is painted. For
      // a window at x = -10 and an area 30 wide from 0, the first ten columns stay black.
      if (shown.width > 0) PaintLocked(image, place, 0, {shown.x, shown.y, shown.width, shown.height});
      return {clipped, std::move(image)};
    }
    Image image(clipped.width, clipped.height);
    for (int y = 0; y < clipped.height; ++y) {
      // Other modes read the window's own pixels, so it may be covered, minimized or off the
      // screen; its child windows are not painted in.
      for (int x = 0; x < clipped.width; ++x) image.At(x, y) = PixelOf(*window, clipped.x + x, clipped.y + y);
    }
    return {clipped, std::move(image)};
  }
  // Without a binding the area is in screen coordinates, and the top-level windows are painted
  // over it.
  const ScreenRect clipped = ClipToBounds(area, desktop_->screen_width_, desktop_->screen_height_);
  if (clipped.width == 0) return {};
  Image image(clipped.width, clipped.height, 0x000000u);  // the bare screen is black
  PaintLocked(image, clipped, 0, {clipped.x, clipped.y, clipped.width, clipped.height});
  return {clipped, std::move(image)};
}

// From here on, the colour, picture, capture and frame calls pass their arguments to pixels_
// unchanged and take no desktop lock themselves.
std::string SimAutomation::GetColor(int x, int y) { return pixels_.GetColor(x, y); }

std::string SimAutomation::FindColorE(int x1, int y1, int x2, int y2, const std::string& colour, double similarity,
                                      int direction) {
  return pixels_.FindColorE(x1, y1, x2, y2, colour, similarity, direction);
}

int SimAutomation::SetPath(const std::string& folder) { return pixels_.SetPath(folder); }

std::string SimAutomation::MatchPicName(const std::string& pattern) { return pixels_.MatchPicName(pattern); }

std::optional<FoundPicture> SimAutomation::FindPicture(int x1, int y1, int x2, int y2, const std::string& pictures,
                                                       const std::string& tolerance, double similarity, int direction) {
  return pixels_.FindPicture(x1, y1, x2, y2, pictures, tolerance, similarity, direction);
}

int SimAutomation::Capture(int x1, int y1, int x2, int y2, const std::string& file) {
  return pixels_.Capture(x1, y1, x2, y2, file);
}

std::optional<Image> SimAutomation::CaptureImage(int x1, int y1, int x2, int y2) {
  return pixels_.CaptureImage(x1, y1, x2, y2);
}

int SimAutomation::HoldFrame(int x1, int y1, int x2, int y2) { return pixels_.HoldFrame(x1, y1, x2, y2); }

void SimAutomation::ReleaseFrame() { pixels_.ReleaseFrame(); }

}  // namespace qs
