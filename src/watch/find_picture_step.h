#pragma once

#include "runner/runner_environment.h"
#include "runner/step_table.h"
#include "script/script_line.h"

namespace qs {

// "寻找图片:(" names ")|" x1,y1,x2,y2 "|" similarity "|" 找到/没找到 "|" action "|" argument:
// searches the bound window for the pictures and jumps, runs a sub-script or clicks at the
// found place, as the line asks.
StepOutcome FindPictureStep(RunSession& session, const ScriptStep& step);

}  // namespace qs
