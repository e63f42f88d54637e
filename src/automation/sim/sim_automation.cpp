#include "automation/sim/sim_automation.h"

#include <algorithm>
#include <filesystem>

#include "automation/search/colour_search.h"
#include "automation/search/search_types.h"
#include "core/bmp_file.h"

namespace qs {

namespace {

bool Contains(const SimRect& rect, ScreenPoint point) {
  return point.x >= rect.x && point.y >= rect.y && point.x < rect.x + rect.width && point.y < rect.y + rect.height;
}

const SimWindow* Find(const std::vector<SimWindow>& windows, WindowHandle id) {
  auto found = std::find_if(windows.begin(), windows.end(), [id](const SimWindow& w) { return w.id == id; });
  return found == windows.end() ? nullptr : &*found;
}

// The topmost shown window with this parent containing the point; later windows lie on top.
const SimWindow* TopmostAt(const std::vector<SimWindow>& windows, WindowHandle parent, ScreenPoint point) {
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if (it->parent == parent && it->visible && !it->minimized && Contains(it->rect, point)) return &*it;
  }
  return nullptr;
}

std::uint32_t PixelOf(const SimWindow& window, int x, int y) {
  return window.pixels[static_cast<std::size_t>(y * window.rect.width + x)];
}

std::string PointText(int x, int y) { return std::to_string(x) + "|" + std::to_string(y); }

// Names joined by "|"; empty names are kept so that the indexes stay those of the text.
std::vector<std::string> SplitNames(const std::string& text) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = text.find('|', start);
    names.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return names;
    start = bar + 1;
  }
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
  if (desktop_->FindLocked(hwnd) == nullptr) return 0;
  desktop_->binding_ = {hwnd, display, mouse, keyboard};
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
  switch (state) {
    case 1:
      window->minimized = false;
      desktop_->focus_ = hwnd;
      desktop_->Record(MakeInput(SimInputKind::Activate, hwnd, "SetWindowState"));
      return 1;
    case 2:
      window->minimized = true;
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
  const SimWindow* window = desktop_->FindLocked(hwnd);
  if (window == nullptr) return 0;
  const int dx = x - window->rect.x;
  const int dy = y - window->rect.y;
  // Children keep their place inside the moved window.
  std::set<WindowHandle> moving{hwnd};
  for (SimWindow& each : desktop_->windows_) {  // parents are always added before their children
    if (moving.contains(each.id) || (each.parent != 0 && moving.contains(each.parent))) {
      moving.insert(each.id);
      each.rect.x += dx;
      each.rect.y += dy;
    }
  }
  return 1;
}

int SimAutomation::GetClientSize(WindowHandle hwnd, int& width, int& height) {
  std::lock_guard lock(desktop_->mutex_);
  const SimWindow* window = desktop_->FindLocked(hwnd);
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
  x2 = rect.x + rect.width;
  y2 = rect.y + rect.height;
  return window == nullptr ? 0 : 1;
}

SimAutomation::MouseFamily SimAutomation::MouseFamilyLocked() const {
  const SimulatedDesktop::Binding& binding = desktop_->binding_;
  if (binding.window == 0) return MouseFamily::kNormal;
  if (StartsWith(binding.mouse, "dx")) return MouseFamily::kDx;
  if (StartsWith(binding.mouse, "windows")) return MouseFamily::kWindows;
  return MouseFamily::kNormal;
}

ScreenPoint SimAutomation::OriginLocked(WindowHandle window) const {
  const SimWindow* found = desktop_->FindLocked(window);
  return found == nullptr ? ScreenPoint{} : ScreenPoint{found->rect.x, found->rect.y};
}

SimAutomation::Target SimAutomation::TargetOfScreenPointLocked(ScreenPoint screen) const {
  WindowHandle window = desktop_->binding_.window;
  if (window == 0) window = SimWindowAt(desktop_->windows_, screen);
  if (window == 0) return {0, screen};
  const ScreenPoint origin = OriginLocked(window);
  return {window, {screen.x - origin.x, screen.y - origin.y}};
}

SimAutomation::Target SimAutomation::ClickTargetLocked() const {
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
      remembered_point_ = ScreenPoint{x, y};
      desktop_->Record(MakeInput(SimInputKind::PointerMove, bound, "MoveTo", {x, y}));
      return 1;
    case MouseFamily::kDx:
      desktop_->focus_ = bound;
      desktop_->Record(MakeInput(SimInputKind::Activate, bound, "MoveTo"));
      break;
    case MouseFamily::kNormal:
      break;
  }
  desktop_->pointer_ = screen;
  const Target target = TargetOfScreenPointLocked(screen);
  desktop_->Record(MakeInput(SimInputKind::PointerMove, target.window, "MoveTo", target.point));
  return 1;
}

void SimAutomation::ButtonLocked(SimInputKind kind, int button, const char* via) {
  const Target target = ClickTargetLocked();
  SimInput input = MakeInput(kind, target.window, via, target.point);
  input.button = button;
  desktop_->Record(std::move(input));
  const int held = -button;
  if (kind == SimInputKind::ButtonDown) {
    desktop_->held_buttons_.insert(held);
  } else {
    desktop_->held_buttons_.erase(held);
  }
}

int SimAutomation::LeftClick() {
  std::lock_guard lock(desktop_->mutex_);
  ButtonLocked(SimInputKind::ButtonDown, 1, "LeftClick");
  ButtonLocked(SimInputKind::ButtonUp, 1, "LeftClick");
  return 1;
}

int SimAutomation::LeftDoubleClick() {
  std::lock_guard lock(desktop_->mutex_);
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

std::optional<std::uint32_t> SimAutomation::PixelLocked(int x, int y) const {
  const WindowHandle bound = desktop_->binding_.window;
  if (bound != 0) {
    const SimWindow* window = desktop_->FindLocked(bound);
    if (window == nullptr || x < 0 || y < 0 || x >= window->rect.width || y >= window->rect.height) {
      return std::nullopt;
    }
    return PixelOf(*window, x, y);
  }
  if (x < 0 || y < 0 || x >= desktop_->screen_width_ || y >= desktop_->screen_height_) return std::nullopt;
  const SimWindow* window = Find(desktop_->windows_, SimWindowAt(desktop_->windows_, {x, y}));
  if (window == nullptr) return 0x000000u;  // the bare screen is black
  return PixelOf(*window, x - window->rect.x, y - window->rect.y);
}

void SimAutomation::PaintLocked(Image& screen, WindowHandle parent, const SimRect& clip) const {
  for (const SimWindow& window : desktop_->windows_) {
    if (window.parent != parent || !window.visible || window.minimized) continue;
    const int left = std::max(window.rect.x, clip.x);
    const int top = std::max(window.rect.y, clip.y);
    const int right = std::min(window.rect.x + window.rect.width, clip.x + clip.width);
    const int bottom = std::min(window.rect.y + window.rect.height, clip.y + clip.height);
    if (left >= right || top >= bottom) continue;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) screen.At(x, y) = PixelOf(window, x - window.rect.x, y - window.rect.y);
    }
    // Children show only inside their parent, above it and below the windows stacked higher.
    PaintLocked(screen, window.id, {left, top, right - left, bottom - top});
  }
}

Image SimAutomation::ViewLocked() const {
  if (const WindowHandle bound = desktop_->binding_.window; bound != 0) {
    const SimWindow* window = desktop_->FindLocked(bound);
    if (window == nullptr) return Image();
    Image image(window->rect.width, window->rect.height);
    image.pixels = window->pixels;
    return image;
  }
  Image screen(desktop_->screen_width_, desktop_->screen_height_, 0x000000u);  // the bare screen is black
  PaintLocked(screen, 0, {0, 0, screen.width, screen.height});
  return screen;
}

std::string SimAutomation::GetColor(int x, int y) {
  std::lock_guard lock(desktop_->mutex_);
  return ColourTextOf(PixelLocked(x, y).value_or(0x000000u));
}

std::string SimAutomation::FindColorE(int x1, int y1, int x2, int y2, const std::string& colour, double similarity,
                                      int direction) {
  const std::optional<std::uint32_t> wanted = ParseColourText(colour);
  if (!wanted) return "-1|-1";
  Image view;
  {
    std::lock_guard lock(desktop_->mutex_);
    view = ViewLocked();
  }
  const std::optional<FoundPoint> found = FindColour(view, {x1, y1, x2, y2}, *wanted, similarity, direction);
  return found ? PointText(found->x, found->y) : "-1|-1";
}

int SimAutomation::SetPath(const std::string& folder) {
  std::lock_guard lock(desktop_->mutex_);
  path_ = folder;
  return 1;
}

std::string SimAutomation::MatchPicName(const std::string& pattern) { return pattern; }

std::string SimAutomation::FindPicE(int x1, int y1, int x2, int y2, const std::string& pictures,
                                    const std::string& tolerance, double similarity, int direction) {
  const std::optional<std::uint32_t> allowed =
      tolerance.empty() ? std::optional<std::uint32_t>(0u) : ParseColourText(tolerance);
  if (!allowed) return "-1|-1|-1";
  Image view;
  std::filesystem::path folder;
  {
    std::lock_guard lock(desktop_->mutex_);
    view = ViewLocked();
    folder = path_;
  }
  std::vector<std::shared_ptr<const Picture>> loaded;
  for (const std::string& name : SplitNames(pictures)) {
    loaded.push_back(name.empty() ? nullptr : pictures_.Load(folder / name));
  }
  std::lock_guard lock(search_mutex_);
  const std::optional<PictureMatch> match =
      searcher_.Find(view, {x1, y1, x2, y2}, loaded, *allowed, similarity, direction);
  return match ? std::to_string(match->index) + "|" + PointText(match->x, match->y) : "-1|-1|-1";
}

int SimAutomation::Capture(int x1, int y1, int x2, int y2, const std::string& file) {
  Image view;
  {
    std::lock_guard lock(desktop_->mutex_);
    view = ViewLocked();
  }
  const int left = std::max(x1, 0);
  const int top = std::max(y1, 0);
  // As on X11: the rectangle up to, not including, (x2, y2).
  const int right = std::min(x2, view.width);
  const int bottom = std::min(y2, view.height);
  if (left >= right || top >= bottom) return 0;
  Image part(right - left, bottom - top);
  for (int y = 0; y < part.height; ++y) {
    for (int x = 0; x < part.width; ++x) part.At(x, y) = view.At(left + x, top + y);
  }
  return WriteBmpFile(file, part) ? 1 : 0;
}

}  // namespace qs
