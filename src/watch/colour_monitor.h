#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runner/runner_environment.h"
#include "watch/monitor.h"

namespace qs {

// Hears the colour the find-colour monitor read at a condition's point ("RRGGBB", upper case)
// and its ColourValue, while the debug window is open, on the monitor's thread: the debug
// window's swatch and colour label show it.
using ColourShown = std::function<void(const std::string& colour, long long colour_value)>;

// The find-colour monitor: each condition is a point and a colour ("x,y|RRGGBB", 编辑框_找色触发条件N)
// that holds when the colour is shown there ("满足") or when it is not ("不满足"); its actions
// act at the condition's point. Started and stopped with 按钮_找色开始停止, paused by "找色" lines.
std::unique_ptr<Monitor> MakeColourMonitor(RunnerEnvironment& env, ColourShown shown = nullptr);

}  // namespace qs
