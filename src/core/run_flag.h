#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>

namespace qs {

// A process-wide integer flag shared by threads. Storing a value wakes every wait that
// watches it, so clearing the flag interrupts long waits at once instead of at their end.
class WatchedFlag {
 public:
  explicit WatchedFlag(int initial = 0) : value_(initial) {}
  WatchedFlag(const WatchedFlag&) = delete;
  WatchedFlag& operator=(const WatchedFlag&) = delete;

  int Load() const { return value_.load(std::memory_order_acquire); }
  void Store(int value);

  // Sleeps up to `duration`; returns early (false) when `stop` is requested or the flag
  // reads 0. Returns true when the whole duration passed.
  bool SleepWhileSet(std::chrono::milliseconds duration, std::stop_token stop) const;

 private:
  std::atomic<int> value_;
  mutable std::mutex mutex_;
  mutable std::condition_variable_any changed_;
};

// Sleeps up to `duration` unless `stop` is requested first; true when the whole time passed.
bool SleepUnlessStopped(std::chrono::milliseconds duration, std::stop_token stop);

}  // namespace qs
