#include "core/run_flag.h"

namespace qs {

void WatchedFlag::Store(int value) {
  {
    // Taking the lock orders the store against a waiter that is between its check and its sleep.
    std::lock_guard lock(mutex_);
    value_.store(value, std::memory_order_release);
  }
  changed_.notify_all();
}

bool WatchedFlag::SleepWhileSet(std::chrono::milliseconds duration, std::stop_token stop) const {
  // A zero delay is common in fast scripts: it only reads the flags, without the lock or a
  // wait on the condition variable.
  if (duration.count() <= 0) return Load() != 0 && !stop.stop_requested();
  std::unique_lock lock(mutex_);
  const bool interrupted = changed_.wait_for(lock, stop, duration, [this] { return Load() == 0; });
  return !interrupted && !stop.stop_requested();
}

bool SleepUnlessStopped(std::chrono::milliseconds duration, std::stop_token stop) {
  if (duration.count() <= 0) return !stop.stop_requested();
  std::mutex mutex;
  std::condition_variable_any never_notified;
  std::unique_lock lock(mutex);
  never_notified.wait_for(lock, stop, duration, [] { return false; });
  return !stop.stop_requested();
}

}  // namespace qs
