#pragma once

#include <stop_token>

#include "core/run_flag.h"

namespace qs {

// Long computations deep inside a step (a picture search, a capture) ask whether the run
// that called them wants to end, without every call in between carrying a stop token: a run
// installs its stop token and run flag for the thread it runs on, and nested scopes (a
// monitor's script, a sub-script of another session) replace it until they end.
class InterruptionScope {
 public:
  explicit InterruptionScope(std::stop_token stop, const WatchedFlag* run_flag = nullptr);
  ~InterruptionScope();
  InterruptionScope(const InterruptionScope&) = delete;
  InterruptionScope& operator=(const InterruptionScope&) = delete;

 private:
  std::stop_token stop_;
  const WatchedFlag* run_flag_;
  const InterruptionScope* previous_;

  friend bool InterruptionRequested();
};

// True when the innermost scope of this thread has been asked to stop (its stop token, or its
// run flag read as 0). False on a thread without a scope. Cheap enough to call every few
// thousand pixels.
bool InterruptionRequested();

}  // namespace qs
