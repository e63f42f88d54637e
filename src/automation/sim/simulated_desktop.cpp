/*
 * Keeps the state of a simulated desktop: the window list, pointer, focus and the record of
 * received inputs. Tests set up windows and pixels here, automation objects made by
 * CreateAutomation act on the same state, and the getters hand back copies of it. One
 * non-recursive mutex guards that state, so a method that holds it may call FindLocked or Record
 * but no public method that locks again.
 */
#include "automation/sim/simulated_desktop.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "automation/sim/sim_automation.h"

namespace qs {

SimulatedDesktop::SimulatedDesktop(int screen_width, int screen_height)
    : screen_width_(screen_width), screen_height_(screen_height) {}

WindowHandle SimulatedDesktop::AddWindow(const std::string& title, SimRect rect, std::uint32_t fill,
                                         WindowHandle parent) {
  std::lock_guard lock(mutex_);
  SimWindow window;
  // Ids only count up, so the id of a removed window is not given to a later one.
  window.id = next_id_++;
  window.title = title;
  // Negative sizes become 0 before the pixel count is computed; cast to size_t they would turn
  // into huge numbers.
  rect.width = std::max(rect.width, 0);
  rect.height = std::max(rect.height, 0);
  window.rect = rect;
  window.parent = parent;
  window.pixels.assign(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height), fill);
  windows_.push_back(std::move(window));
  return windows_.back().id;
}

void SimulatedDesktop::RemoveWindow(WindowHandle id) {
  std::lock_guard lock(mutex_);
  // Children go with their parent, as they do on a real desktop.
  std::set<WindowHandle> doomed{id};
  // Each pass adds windows whose parent is already doomed, until a pass adds none, so
  // grandchildren are found too. insert reports true for new ids only, which lets the loop end.
  for (bool grew = true; grew;) {
    grew = false;
    for (const SimWindow& window : windows_) {
      // The test for parent 0 matters when id is 0: without it every top-level window would count
      // as a child of the doomed id.
      if (window.parent != 0 && doomed.contains(window.parent) && doomed.insert(window.id).second) grew = true;
    }
  }
  std::erase_if(windows_, [&](const SimWindow& window) { return doomed.contains(window.id); });
  if (doomed.contains(focus_)) focus_ = 0;
}

void SimulatedDesktop::SetPixel(WindowHandle id, int x, int y, std::uint32_t colour) {
  // Takes no lock, because FillRect does. A point outside the window is clipped away there.
  FillRect(id, x, y, 1, 1, colour);
}

void SimulatedDesktop::SetScreenOnlyModes(WindowHandle id, std::set<std::string> display_modes) {
  std::lock_guard lock(mutex_);
  if (SimWindow* window = FindLocked(id)) window->screen_only_modes = std::move(display_modes);
}

void SimulatedDesktop::SetClues(WindowHandle id, WindowClues clues) {
  std::lock_guard lock(mutex_);
  if (SimWindow* window = FindLocked(id)) window->clues = std::move(clues);
}

void SimulatedDesktop::FillRect(WindowHandle id, int x, int y, int width, int height, std::uint32_t colour) {
  std::lock_guard lock(mutex_);
  SimWindow* window = FindLocked(id);
  if (window == nullptr) return;
  // Cuts the rectangle to the window: x -2 with width 5 fills columns 0 to 2.
  const int left = std::max(x, 0);
  const int top = std::max(y, 0);
  const int right = std::min(x + width, window->rect.width);
  const int bottom = std::min(y + height, window->rect.height);
  for (int row = top; row < bottom; ++row) {
    for (int column = left; column < right; ++column) {
      window->pixels[static_cast<std::size_t>(row * window->rect.width + column)] = colour;
    }
  }
}

std::optional<SimWindow> SimulatedDesktop::Window(WindowHandle id) const {
  std::lock_guard lock(mutex_);
  const SimWindow* window = FindLocked(id);
  if (window == nullptr) return std::nullopt;
  // Returns a copy, pixels included, which stays valid after the lock is gone and does not follow
  // later changes.
  return *window;
}

ScreenPoint SimulatedDesktop::Pointer() const {
  std::lock_guard lock(mutex_);
  return pointer_;
}

void SimulatedDesktop::SetPointer(ScreenPoint point) {
  std::lock_guard lock(mutex_);
  pointer_ = point;
}

// As an X server does with a warp past the edge: the pointer stops at the screen's border.
void SimulatedDesktop::MovePointer(ScreenPoint point) {
  SetPointer({std::clamp(point.x, 0, screen_width_ - 1), std::clamp(point.y, 0, screen_height_ - 1)});
}

WindowHandle SimulatedDesktop::Focus() const {
  std::lock_guard lock(mutex_);
  return focus_;
}

std::vector<SimInput> SimulatedDesktop::Inputs() const {
  std::lock_guard lock(mutex_);
  return {inputs_.begin(), inputs_.end()};
}

std::uint64_t SimulatedDesktop::InputCount() const {
  std::lock_guard lock(mutex_);
  std::uint64_t all = 0;
  // Adds up the counters instead of taking the size of the record, which stops growing at
  // kKeptInputs.
  for (const std::uint64_t count : input_counts_) all += count;
  return all;
}

std::uint64_t SimulatedDesktop::InputCount(SimInputKind kind) const {
  std::lock_guard lock(mutex_);
  return input_counts_[static_cast<std::size_t>(kind)];
}

void SimulatedDesktop::ClearInputs() {
  std::lock_guard lock(mutex_);
  // Held keys and buttons are state, not record, and stay as they are.
  inputs_.clear();
  input_counts_.fill(0);
}

std::set<int> SimulatedDesktop::HeldKeys() const {
  std::lock_guard lock(mutex_);
  return held_keys_;
}

std::set<int> SimulatedDesktop::HeldButtons() const {
  std::lock_guard lock(mutex_);
  return held_buttons_;
}

std::uint64_t SimulatedDesktop::PixelReads() const {
  std::lock_guard lock(mutex_);
  return pixel_reads_;
}

WindowHandle SimulatedDesktop::BoundWindow() const {
  std::lock_guard lock(mutex_);
  return binding_.window;
}

std::shared_ptr<AutomationPlugin> SimulatedDesktop::CreateAutomation() {
  // Needs a desktop that is owned by a shared_ptr; otherwise shared_from_this throws.
  return std::make_shared<SimAutomation>(shared_from_this());
}

// Called with mutex_ held.
void SimulatedDesktop::Record(SimInput input) {
  ++input_counts_[static_cast<std::size_t>(input.kind)];
  inputs_.push_back(std::move(input));
  // Input 10001 pushes out the first one, while its count remains.
  if (inputs_.size() > kKeptInputs) inputs_.pop_front();
}

// The pointer leads into windows_, so it is good only while the mutex is held and no window is
// added or removed.
const SimWindow* SimulatedDesktop::FindLocked(WindowHandle id) const {
  if (id == 0) return nullptr;
  auto found = std::find_if(windows_.begin(), windows_.end(), [id](const SimWindow& w) { return w.id == id; });
  return found == windows_.end() ? nullptr : &*found;
}

SimWindow* SimulatedDesktop::FindLocked(WindowHandle id) {
  // as_const picks the const overload; without it this function would call itself forever.
  return const_cast<SimWindow*>(std::as_const(*this).FindLocked(id));
}

}  // namespace qs
