/*
 * Keeps a per-thread stack of scopes, linked through previous_, whose top one alone decides
 * whether the thread's work should stop.
 */
#include "core/interruption.h"

namespace qs {
namespace {

thread_local const InterruptionScope* current_scope = nullptr;

}  // namespace

InterruptionScope::InterruptionScope(std::stop_token stop, const WatchedFlag* run_flag)
    : stop_(std::move(stop)), run_flag_(run_flag), previous_(current_scope) {
  current_scope = this;
}

// Must run on the constructing thread, innermost scope first, or current_scope is left wrong.
InterruptionScope::~InterruptionScope() { current_scope = previous_; }

bool InterruptionRequested() {
  const InterruptionScope* scope = current_scope;
  if (scope == nullptr) return false;
  if (scope->stop_.stop_requested()) return true;
  return scope->run_flag_ != nullptr && scope->run_flag_->Load() == 0;
}

}  // namespace qs
