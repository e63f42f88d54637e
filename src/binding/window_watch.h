#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "automation/automation_plugin.h"

namespace qs {

// One tick of the bound window's watch: a minimized window is restored; false when the window
// no longer exists (the caller then stops everything and says so).
bool WatchBoundWindowTick(AutomationPlugin& plugin, WindowHandle window);

// The watch of the bound window on a thread of its own: a tick every `period` through its own
// automation object; when the window is gone, `gone` is called once on the watch's thread and
// the watch ends. Its wait between ticks wakes on a stop, so stopping the watch (Stop() or the
// destructor) never waits out a period.
class WindowWatch {
 public:
  WindowWatch(std::shared_ptr<AutomationPlugin> watcher, WindowHandle window, std::function<void()> gone,
              std::chrono::milliseconds period = std::chrono::milliseconds(100));
  ~WindowWatch();
  WindowWatch(const WindowWatch&) = delete;
  WindowWatch& operator=(const WindowWatch&) = delete;

  // Ends the watch and waits for its thread (unless called from `gone`, on that very thread).
  void Stop();
  // Asks the watch to end and returns at once; a wait inside `gone` (a message box) ends too.
  void RequestStop() { thread_.request_stop(); }

 private:
  std::jthread thread_;
};

}  // namespace qs
