#pragma once

#include <pthread.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace qs {

// Turns Ctrl+C (SIGINT) and SIGTERM into a call of the handler on a thread of its own, where
// it may take locks and join threads, which a signal handler may not. Construct it before any
// other thread starts, so that every thread inherits the blocked signals.
class InterruptWatch {
 public:
  InterruptWatch();
  ~InterruptWatch();
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

  // An interrupt that came before the handler was set runs it at once.
  void OnInterrupt(std::function<void()> handler);
  bool Interrupted() const { return interrupted_.load(); }

 private:
  std::mutex mutex_;
  std::function<void()> handler_;
  std::atomic<bool> interrupted_{false};
  std::thread watcher_;
};

}  // namespace qs
