#pragma once

#include <stop_token>

#include "automation/platform_services.h"
#include "runner/run_log.h"

namespace qs {

// Before the first input of a run or a monitor that a hotkey started: waits until the user has
// let go of `modifiers` (kHotkeyCtrl, ...), so that the first click does not arrive as a
// Ctrl+click. Gives up after 1 s and says so in the log; false when stopped meanwhile.
bool WaitForModifiersUp(PlatformServices& platform, RunLog& log, const std::stop_token& stop, int modifiers);

}  // namespace qs
