#pragma once

#include <string>

#include "runner/runner_environment.h"

namespace qs {

// In shield mode the move, mouse and keyboard steps hand their action to an outside
// interface program through the shield file instead of the automation object.
bool ShieldModeOn(const RunnerEnvironment& env);

void ShieldMove(RunnerEnvironment& env, const std::string& move_operand);
void ShieldMouse(RunnerEnvironment& env, const std::string& action);
void ShieldKey(RunnerEnvironment& env, const std::string& key_name, int code, const std::string& action);

}  // namespace qs
