#pragma once

#include "app/cli/cli_options.h"

namespace qs {

// `qingsuo` without a command: connects to the display first (without one the program says so
// on standard error and ends with status 1, having written nothing), then opens the windows.
int GuiCommand(char** argv, const GuiOptions& options);

}  // namespace qs
