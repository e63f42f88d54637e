#pragma once

#include <string>

#include "runner/run_mode.h"
#include "runner/runner_environment.h"
#include "runner/step_table.h"

namespace qs {

// Loads a file of the scripts folder into the list of `mode`. An empty name loads nothing and
// succeeds; a file that cannot be opened leaves the list as it was and fails.
bool LoadSubScript(RunnerEnvironment& env, RunMode mode, const std::string& file_name);

// "执行子脚本:" file "|" passes: loads the file into the sub-script list and runs it there, on
// the caller's thread; the calling run goes on with its next line afterwards.
void RegisterSubScriptStep(StepTable& table);

}  // namespace qs
