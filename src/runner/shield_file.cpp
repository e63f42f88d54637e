#include "runner/shield_file.h"

#include "core/control_names.h"
#include "core/ini_file.h"

namespace qs {
namespace {

// Each entry is one standard ini write, in this order, so the reader sees the handle first.
void WriteHandle(RunnerEnvironment& env) {
  WriteIniValue(env.shield_file, "窗口句柄", "句柄", std::to_string(env.bound_window.load()));
}

}  // namespace

bool ShieldModeOn(const RunnerEnvironment& env) { return env.controls.Checked(control::选择框_保护盾); }

void ShieldMove(RunnerEnvironment& env, const std::string& move_operand) {
  WriteHandle(env);
  WriteIniValue(env.shield_file, "鼠标操作", "鼠标移动", move_operand);
}

void ShieldMouse(RunnerEnvironment& env, const std::string& action) {
  WriteHandle(env);
  WriteIniValue(env.shield_file, "鼠标操作", "鼠标动作", action);
}

void ShieldKey(RunnerEnvironment& env, const std::string& key_name, int code, const std::string& action) {
  WriteHandle(env);
  WriteIniValue(env.shield_file, "键盘操作", "按键", key_name);
  WriteIniValue(env.shield_file, "键盘操作", "按键码", std::to_string(code));
  WriteIniValue(env.shield_file, "键盘操作", "按键动作", action);
}

}  // namespace qs
