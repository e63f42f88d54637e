#pragma once

#include <array>
#include <functional>
#include <optional>

#include "script/script_line.h"

namespace qs {

struct RunSession;

// A 1-based target line, or no jump.
using JumpResult = std::optional<int>;

// What a step tells the runner: the plain steps advance one line; the branching steps
// (colour check, find picture) return a jump result.
struct StepOutcome {
  bool branching = false;
  JumpResult jump;

  static StepOutcome Advance() { return {}; }
  static StepOutcome Branch(JumpResult target) { return {true, target}; }
};

using StepExecutor = std::function<StepOutcome(RunSession&, const ScriptStep&)>;

// The executors by line kind. Each layer registers its own kinds, so a new kind of step is
// one more entry and no change to the runner.
class StepTable {
 public:
  void Register(LineKind kind, StepExecutor executor);
  bool Has(LineKind kind) const;
  // A known kind without an executor does nothing and advances.
  StepOutcome Execute(RunSession& session, const ScriptStep& step) const;

 private:
  std::array<StepExecutor, kLineKindCount> executors_;
};

}  // namespace qs
