#pragma once

#include "app/cli/cli_options.h"

namespace qs {

// `qingsuo run`: runs one script file as the main script with the real runner and prints its
// run log to standard output. Returns the process exit status.
int RunScriptCommand(const RunOptions& options);

}  // namespace qs
