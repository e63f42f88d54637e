#pragma once

#include "automation/automation_plugin.h"
#include "runner/runner_environment.h"

namespace qs {

// Shows the 60 x 60 pixels from (x, y) in the debug window's 图片框_找到的图 (clears it when
// nothing could be read). The capture goes through a temporary file made with mkstemps, never a
// fixed path, and removed right after.
void ShowFoundArea(RunnerEnvironment& env, AutomationPlugin& plugin, int x, int y);

}  // namespace qs
