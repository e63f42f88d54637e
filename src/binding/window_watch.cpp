#include "binding/window_watch.h"

#include "core/interruption.h"
#include "core/run_flag.h"

namespace qs {

bool WatchBoundWindowTick(AutomationPlugin& plugin, WindowHandle window) {
  if (window != 0 && plugin.GetWindowState(window, 0) == 0) return false;
  if (plugin.GetWindowState(window, 3) == 1) plugin.SetWindowState(window, 5);
  return true;
}

WindowWatch::WindowWatch(std::shared_ptr<AutomationPlugin> watcher, WindowHandle window, std::function<void()> gone,
                         std::chrono::milliseconds period)
    : thread_([watcher = std::move(watcher), window, gone = std::move(gone), period,
               gone_mutex = gone_mutex_](std::stop_token stop) {
        const InterruptionScope scope(stop);  // a stop also ends a message box `gone` waits on
        while (!stop.stop_requested()) {
          if (!WatchBoundWindowTick(*watcher, window)) {
            std::lock_guard lock(*gone_mutex);
            if (!stop.stop_requested()) gone();
            return;
          }
          if (!SleepUnlessStopped(period, stop)) return;
        }
      }) {}

WindowWatch::~WindowWatch() {
  thread_.request_stop();  // first: a `gone` waiting on its message ends, so Stop() can take the lock
  Stop();
  if (!thread_.joinable()) return;
  if (thread_.get_id() == std::this_thread::get_id()) {
    thread_.detach();  // destroyed from `gone`: the thread ends right after it
  } else {
    thread_.join();
  }
}

void WindowWatch::Stop() {
  if (thread_.get_id() == std::this_thread::get_id()) {
    thread_.request_stop();  // from `gone`, which holds the lock already
    return;
  }
  std::lock_guard lock(*gone_mutex_);
  thread_.request_stop();
}

}  // namespace qs
