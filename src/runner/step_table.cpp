/*
 * Dispatches a script step through an array indexed by the numeric value of its kind.
 */
#include "runner/step_table.h"

namespace qs {

void StepTable::Register(LineKind kind, StepExecutor executor) {
  // Registering a kind again replaces its executor; at() throws std::out_of_range for a kind
  // beyond the array.
  executors_.at(static_cast<std::size_t>(kind)) = std::move(executor);
}

bool StepTable::Has(LineKind kind) const { return static_cast<bool>(executors_.at(static_cast<std::size_t>(kind))); }

StepOutcome StepTable::Execute(RunSession& session, const ScriptStep& step) const {
  const StepExecutor& executor = executors_.at(static_cast<std::size_t>(step.kind));
  if (!executor) return StepOutcome::Advance();
  return executor(session, step);
}

}  // namespace qs
