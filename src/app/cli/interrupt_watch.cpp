/*
 * Blocks the watched signals and collects them with sigwait on a separate thread, which records
 * the first and calls the handler.
 */
#include "app/cli/interrupt_watch.h"

#include <csignal>

namespace qs {
namespace {

sigset_t WatchedSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  sigaddset(&set, SIGUSR1);  // the destructor's wake-up
  return set;
}

}  // namespace

InterruptWatch::InterruptWatch() {
  const sigset_t set = WatchedSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  watcher_ = std::thread([this, set] {
    for (;;) {
      int signal = 0;
      if (sigwait(&set, &signal) != 0 || signal == SIGUSR1) return;
      std::lock_guard lock(mutex_);
      int none = 0;
      signal_.compare_exchange_strong(none, signal);
      if (handler_) handler_();
    }
  });
}

InterruptWatch::~InterruptWatch() {
  pthread_kill(watcher_.native_handle(), SIGUSR1);
  watcher_.join();
}

// The handler runs with the mutex held, so clearing it waits for a running call to finish, and a
// handler must not call OnInterrupt itself.
void InterruptWatch::OnInterrupt(std::function<void()> handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
  if (Interrupted() && handler_) handler_();
}

}  // namespace qs
