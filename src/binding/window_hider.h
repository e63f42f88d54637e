#pragma once

#include <mutex>

#include "automation/platform_services.h"

namespace qs {

// Hides the target by moving its top-level window just past the screen's bottom-right corner,
// and brings that same window back to where it was: the window hidden is remembered, so a
// window picked in between is never the one moved back, and the program can bring the hidden
// window back when it ends.
//
// The window stays mapped: it is what the background modes read and send input to, and a
// window that is not mapped has no contents to read (so neither minimising nor withdrawing it
// will do). Window managers keep part of a window on the screen when a program moves it
// (openbox a tenth of it, title-bar icon included), so the moves go past the manager
// (MoveWindowExactly): no pixel of the hidden window is on the screen, whatever manager runs.
class WindowHider {
 public:
  explicit WindowHider(PlatformServices& platform) : platform_(platform) {}

  // Hides the top-level window that holds `window`; false (nothing moved) when there is no
  // such window or one is already hidden.
  bool Hide(WindowHandle window);
  // Moves the hidden window back to its old place; nothing when none is hidden.
  void Show();
  bool Hidden() const;

 private:
  PlatformServices& platform_;
  mutable std::mutex mutex_;
  WindowHandle hidden_ = 0;
  ScreenPoint saved_place_;
};

}  // namespace qs
