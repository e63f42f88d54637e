#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "automation/automation_plugin.h"

namespace qs {

// One tick of the bound window's watch: a minimized window is restored; false when the window
// no longer exists (the caller then stops everything and says so).
bool WatchBoundWindowTick(AutomationPlugin& plugin, WindowHandle window);

// The watch of the bound window on a thread of its own: a tick every `period` through its own
// automation object; when the window is gone, `gone` is called once on the watch's thread and
// the watch ends. Stop() never waits for the thread (a tick may be inside a slow call to the
// window system); once it returns, `gone` is not called any more, and is not running unless on
// the calling thread. The destructor waits for the thread to end.
class WindowWatch {
 public:
  WindowWatch(std::shared_ptr<AutomationPlugin> watcher, WindowHandle window, std::function<void()> gone,
              std::chrono::milliseconds period = std::chrono::milliseconds(100));
  ~WindowWatch();
  WindowWatch(const WindowWatch&) = delete;
  WindowWatch& operator=(const WindowWatch&) = delete;

  // Ends the watch without waiting for its thread; may be called from `gone`.
  void Stop();
  // Asks the watch to end and returns at once; a wait inside `gone` (a message box) ends too.
  void RequestStop() { thread_.request_stop(); }

 private:
  // Held while `gone` runs and while Stop() asks the thread to end; shared with the thread, so
  // `gone` may destroy the watch.
  std::shared_ptr<std::mutex> gone_mutex_ = std::make_shared<std::mutex>();
  std::jthread thread_;
};

}  // namespace qs
