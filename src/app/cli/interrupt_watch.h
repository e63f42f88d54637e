#pragma once

#include <pthread.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace qs {

// Turns Ctrl+C (SIGINT), SIGTERM and SIGHUP (the terminal went away) into a call of the handler
// on a thread of its own, where it may take locks and join threads, which a signal handler may
// not; the program then ends as it does after a stop, releasing what it holds. Construct it
// before any other thread starts, so that every thread inherits the blocked signals.
class InterruptWatch {
 public:
  InterruptWatch();
  ~InterruptWatch();
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

  // An interrupt that came before the handler was set runs it at once.
  void OnInterrupt(std::function<void()> handler);
  bool Interrupted() const { return signal_.load() != 0; }
  // The first signal that came (0 for none), and the exit status that reports it (128 + signal).
  int Signal() const { return signal_.load(); }
  int ExitStatus() const { return 128 + signal_.load(); }

 private:
  std::mutex mutex_;
  std::function<void()> handler_;
  std::atomic<int> signal_{0};
  std::thread watcher_;
};

}  // namespace qs
