#pragma once

#include "runner/run_mode.h"
#include "runner/runner_environment.h"

namespace qs {

// Runs the list of `mode` line by line from its selected row, in passes, until `pass_count`
// passes (0 or less: no limit) or `run_seconds` (0 or less: no limit) are reached, the run
// flag is cleared, or the session is stopped. A stopped run ends quietly: whoever stopped it
// has already set the texts the user sees. While it runs, InterruptionRequested() on its thread
// reports the session's stop and a cleared run flag.
void RunScript(RunSession& session, RunMode mode, int pass_count, double run_seconds);

// RunScript as the outermost run of a thread: afterwards, when the run was stopped, every key
// and button it left pressed is released.
void RunTopLevel(RunSession& session, RunMode mode, int pass_count, double run_seconds);

}  // namespace qs
