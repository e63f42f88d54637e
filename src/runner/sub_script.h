#pragma once

#include <string>

#include "runner/run_mode.h"
#include "runner/runner_environment.h"
#include "runner/step_table.h"

namespace qs {

// Loads a file of the scripts folder into the list of `mode`. An empty name loads nothing and
// succeeds; a name that is not a plain file name (a path, "..") is logged and fails; a file that
// cannot be opened leaves the list as it was and fails.
bool LoadSubScript(RunnerEnvironment& env, RunMode mode, const std::string& file_name);

// How deep sub-scripts may nest on one thread. A script that calls itself, directly or through
// others, would otherwise nest until the thread's stack runs out; at this depth the call is
// refused with a log line and the calling run goes on with its next line.
inline constexpr int kMaxSubScriptDepth = 64;

// Loads `file` into the sub-script list and runs that list `passes` times (0: without end) on
// the caller's thread, one level deeper. Used by the sub-script step and by the colour-check and
// find-picture steps; past kMaxSubScriptDepth nothing is loaded or run.
void RunSubScript(RunSession& session, const std::string& file, int passes);

// "执行子脚本:" file "|" passes: loads the file into the sub-script list and runs it there, on
// the caller's thread; the calling run goes on with its next line afterwards.
void RegisterSubScriptStep(StepTable& table);

}  // namespace qs
