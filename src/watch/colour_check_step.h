#pragma once

#include "runner/runner_environment.h"
#include "runner/step_table.h"
#include "script/script_line.h"

namespace qs {

// "颜色判断:" x "," y "|" RRGGBB "|" 满足/不满足 "|" 跳转到/执行子脚本 "|" line or file:
// checks the colour at the point and, when the condition holds, jumps or runs a sub-script.
StepOutcome ColourCheckStep(RunSession& session, const ScriptStep& step);

}  // namespace qs
