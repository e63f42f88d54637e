// The simulated desktop's platform services beside the automation object.
#include <algorithm>
#include <cstddef>

#include "automation/sim/sim_automation.h"
#include "automation/sim/simulated_desktop.h"

namespace qs {

namespace {

// The right and bottom edges lie outside: a rectangle at x 10 with width 5 holds columns 10 to 14.
// A zero width or height therefore holds no point.
bool Contains(const SimRect& rect, ScreenPoint point) {
  return point.x >= rect.x && point.y >= rect.y && point.x < rect.x + rect.width && point.y < rect.y + rect.height;
}

// Widened before multiplying, because two int sides can overflow: 50000 by 50000 is 2,500,000,000,
// more than a 32-bit int holds.
long long Area(const SimRect& rect) { return static_cast<long long>(rect.width) * rect.height; }

}  // namespace

// Holds its combinations in the desktop; they are released when it goes.
class SimHotkeyRegistry : public HotkeyRegistry {
 public:
  // The shared pointer keeps the desktop alive as long as the registry, so the destructor can
  // still lock the desktop's mutex.
  explicit SimHotkeyRegistry(std::shared_ptr<SimulatedDesktop> desktop) : desktop_(std::move(desktop)) {}
  ~SimHotkeyRegistry() override {
    std::lock_guard lock(desktop_->mutex_);
    // All registries of a desktop share this map, so only entries with this owner go. The object's
    // address is the key; an entry left behind would pass to a later registry created at the same
    // address.
    std::erase_if(desktop_->hotkeys_, [this](const auto& entry) { return entry.second.owner == this; });
    desktop_->hotkey_presses_.erase(this);
  }

  bool Register(int id, int modifiers, int vk) override {
    std::lock_guard lock(desktop_->mutex_);
    if (vk <= 0 || vk > 0xFE) return false;
    // Within one registry an id stands for one combination, and registering it again fails until
    // Unregister frees it. Other registries may use the same number.
    for (const auto& [combination, holder] : desktop_->hotkeys_) {
      if (holder.owner == this && holder.id == id) return false;
    }
    // try_emplace leaves an existing holder untouched and reports false, so a combination stays
    // with whoever took it first, even when the same registry asks again under another id.
    return desktop_->hotkeys_.try_emplace({modifiers, vk}, SimulatedDesktop::HotkeyHolder{this, id}).second;
  }

  void Unregister(int id) override {
    std::lock_guard lock(desktop_->mutex_);
    std::erase_if(desktop_->hotkeys_,
                  [this, id](const auto& entry) { return entry.second.owner == this && entry.second.id == id; });
  }

  int Descriptor() const override { return -1; }

  std::vector<int> TakePresses() override {
    std::lock_guard lock(desktop_->mutex_);
    // Takes the queue and leaves an empty one under the lock that PressHotkey also needs, so a
    // press is handed out once.
    return std::exchange(desktop_->hotkey_presses_[this], {});
  }

 private:
  std::shared_ptr<SimulatedDesktop> desktop_;
};

void SimulatedDesktop::SetModifierKeysDown(int modifiers) {
  std::lock_guard lock(mutex_);
  modifier_keys_down_ = modifiers;
}

int SimulatedDesktop::ModifierKeysDown() {
  std::lock_guard lock(mutex_);
  return modifier_keys_down_;
}

std::vector<WindowHandle> SimulatedDesktop::TopLevelWindows() {
  std::lock_guard lock(mutex_);
  std::vector<WindowHandle> ids;
  for (const SimWindow& window : windows_) {
    // The result keeps the stacking order, bottom first. Minimized windows are listed too, since
    // only the visible flag is tested.
    if (window.parent == 0 && window.visible) ids.push_back(window.id);
  }
  return ids;
}

WindowHandle SimulatedDesktop::WindowFromPoint(ScreenPoint point) {
  std::lock_guard lock(mutex_);
  const SimWindow* found = FindLocked(SimWindowAt(windows_, point));
  if (found == nullptr || found->parent == 0) return found == nullptr ? 0 : found->id;
  // Siblings below it (earlier in the stacking order) that also contain the point: the smallest wins.
  const SimWindow* best = found;
  // The list runs bottom first, so stopping at the found window leaves just the siblings beneath
  // it. A 40 by 20 button (800) under a 300 by 200 group box (60000) is returned instead of the
  // box; a sibling of equal area does not replace the found window.
  for (const SimWindow& sibling : windows_) {
    if (&sibling == found) break;
    if (sibling.parent == found->parent && sibling.visible && !sibling.minimized && Contains(sibling.rect, point) &&
        Area(sibling.rect) < Area(best->rect)) {
      best = &sibling;
    }
  }
  return best->id;
}

std::string SimulatedDesktop::WindowTitle(WindowHandle window) {
  std::lock_guard lock(mutex_);
  const SimWindow* found = FindLocked(window);
  return found == nullptr ? std::string() : found->title;
}

std::optional<ScreenRect> SimulatedDesktop::WindowRect(WindowHandle window) {
  std::lock_guard lock(mutex_);
  const SimWindow* found = FindLocked(window);
  if (found == nullptr) return std::nullopt;
  return ScreenRect{found->rect.x, found->rect.y, found->rect.width, found->rect.height};
}

std::optional<ScreenPoint> SimulatedDesktop::ClientOrigin(WindowHandle window) {
  std::lock_guard lock(mutex_);
  const SimWindow* found = FindLocked(window);
  if (found == nullptr) return std::nullopt;
  return ScreenPoint{found->rect.x, found->rect.y};
}

WindowHandle SimulatedDesktop::RootOwner(WindowHandle window) {
  std::lock_guard lock(mutex_);
  const SimWindow* found = FindLocked(window);
  while (found != nullptr && found->parent != 0) found = FindLocked(found->parent);
  return found == nullptr ? 0 : found->id;
}

// Climbs to the top-level window itself instead of calling RootOwner, which would lock the same
// non-recursive mutex a second time. Clues set on a child are therefore not reported, and an
// unknown window gives empty ones.
WindowClues SimulatedDesktop::ReadWindowClues(WindowHandle window) {
  std::lock_guard lock(mutex_);
  const SimWindow* found = FindLocked(window);
  while (found != nullptr && found->parent != 0) found = FindLocked(found->parent);
  return found == nullptr ? WindowClues{} : found->clues;
}

bool SimulatedDesktop::MoveWindowTo(WindowHandle window, ScreenPoint point) {
  std::lock_guard lock(mutex_);
  return MoveLocked(window, point, true);
}

bool SimulatedDesktop::MoveWindowExactly(WindowHandle window, ScreenPoint point) {
  std::lock_guard lock(mutex_);
  return MoveLocked(window, point, false);
}

void SimulatedDesktop::KeepWindowsOnScreen(bool keep) {
  std::lock_guard lock(mutex_);
  keep_on_screen_ = keep;
}

bool SimulatedDesktop::MoveLocked(WindowHandle window, ScreenPoint point, bool managed) {
  const SimWindow* found = FindLocked(window);
  if (found == nullptr) return false;
  if (managed && keep_on_screen_ && found->parent == 0) {
    // A tenth of the window stays on the screen, whichever edge it goes past.
    const SimRect& rect = found->rect;
    // For a window 400 wide on a screen 1920 wide, x is held between 40 - 400 = -360 and 1920 - 40
    // = 1880, which leaves 40 columns showing at either edge.
    point.x = std::clamp(point.x, rect.width / 10 - rect.width, screen_width_ - rect.width / 10);
    point.y = std::clamp(point.y, rect.height / 10 - rect.height, screen_height_ - rect.height / 10);
  }
  // The offset is fixed before the loop, because the loop changes the rectangle it is computed
  // from. Going from (100, 50) to (130, 40) gives (30, -10), which every descendant gets as well,
  // so children keep their place inside the parent.
  const int dx = point.x - found->rect.x;
  const int dy = point.y - found->rect.y;
  std::set<WindowHandle> moving{window};
  for (SimWindow& each : windows_) {  // parents come before their children
    if (moving.contains(each.id) || (each.parent != 0 && moving.contains(each.parent))) {
      moving.insert(each.id);
      each.rect.x += dx;
      each.rect.y += dy;
    }
  }
  return true;
}

void SimulatedDesktop::InvertFrame(WindowHandle window) {
  std::lock_guard lock(mutex_);
  const SimWindow* found = FindLocked(window);
  if (found == nullptr || found->rect.width <= 0 || found->rect.height <= 0) return;
  // erase returns how many entries it removed, so a shown frame is taken away and a missing one is
  // added.
  if (!framed_.erase(window)) framed_.insert(window);
}

void SimulatedDesktop::Repaint(WindowHandle window) {
  std::lock_guard lock(mutex_);
  if (FindLocked(window) != nullptr) ++repaints_[window];
}

int SimulatedDesktop::RepaintCount(WindowHandle window) const {
  std::lock_guard lock(mutex_);
  const auto found = repaints_.find(window);
  return found == repaints_.end() ? 0 : found->second;
}

std::set<WindowHandle> SimulatedDesktop::FramedWindows() const {
  std::lock_guard lock(mutex_);
  return framed_;
}

bool SimulatedDesktop::PressHotkey(int modifiers, int vk) {
  std::lock_guard lock(mutex_);
  const auto held = hotkeys_.find({modifiers, vk});
  if (held == hotkeys_.end()) return false;
  // The modifiers had to match exactly to get here. The press waits under its owner until that
  // registry calls TakePresses.
  hotkey_presses_[held->second.owner].push_back(held->second.id);
  return true;
}

std::unique_ptr<HotkeyRegistry> SimulatedDesktop::CreateHotkeys() {
  return std::make_unique<SimHotkeyRegistry>(shared_from_this());
}

Image SimulatedDesktop::CaptureScreen(std::optional<ScreenRect> region) {
  std::lock_guard lock(mutex_);
  ScreenRect area = region.value_or(ScreenRect{0, 0, screen_width_, screen_height_});
  // The region is cut to the screen, so the image can be smaller than asked for: x -50 with width
  // 200 gives columns 0 to 149. A region wholly outside gives an empty image.
  const int left = std::max(area.x, 0);
  const int top = std::max(area.y, 0);
  const int right = std::min(area.x + area.width, screen_width_);
  const int bottom = std::min(area.y + area.height, screen_height_);
  if (right <= left || bottom <= top) return {};
  Image image(right - left, bottom - top);
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const SimWindow* window = FindLocked(SimWindowAt(windows_, {x, y}));
      if (window == nullptr) continue;  // the bare screen is black
      // The window found contains the point, so both differences lie within its rectangle and the
      // row-by-row index stays inside its pixels. This read does not add to pixel_reads_.
      image.At(x - left, y - top) =
          window->pixels[static_cast<std::size_t>((y - window->rect.y) * window->rect.width + (x - window->rect.x))];
    }
  }
  return image;
}

}  // namespace qs
