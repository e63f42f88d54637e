#pragma once

#include <memory>

#include "runner/runner_environment.h"
#include "watch/monitor.h"

namespace qs {

// The find-picture monitor: each condition is a set of picture names joined by "|"
// (编辑框_找图触发条件N) that holds when one of them is found in the shared search rectangle
// ("满足") or when none is ("不满足"); a found condition acts at the found place plus the
// offsets, a not-found one with no mouse action. Started and stopped with 按钮_找图开始停止,
// paused by "找图" lines. The debug window shows the found area (RunnerEnvironment::found_picture).
std::unique_ptr<Monitor> MakePictureMonitor(RunnerEnvironment& env);

}  // namespace qs
