#include "runner/input_steps.h"

#include <chrono>
#include <functional>
#include <map>

#include "core/text_split.h"
#include "runner/shield_file.h"

namespace qs {
namespace {

using namespace std::chrono_literals;
using Held = HeldInputs::Button;

StepOutcome MoveStep(RunSession& s, const ScriptStep& step) {
  MovePointerAction(s, step.operand);
  return StepOutcome::Advance();
}

StepOutcome MouseStep(RunSession& s, const ScriptStep& step) {
  MouseButtonAction(s, step.operand);
  return StepOutcome::Advance();
}

StepOutcome KeyboardStep(RunSession& s, const ScriptStep& step) {
  KeyboardAction(s, step.operand);
  return StepOutcome::Advance();
}

StepOutcome CombinationStep(RunSession& s, const ScriptStep& step) {
  // Three keyboard steps with the names as the line wrote them, so each logs its own line.
  const std::string first = PieceOf(step.operand, "+", 1);
  const std::string second = PieceOf(step.operand, "+", 2);
  KeyboardAction(s, first + "|按住");
  if (!s.Wait(200ms)) return StepOutcome::Advance();  // a stop releases the held key
  KeyboardAction(s, second + "|按下");
  if (!s.Wait(200ms)) return StepOutcome::Advance();
  KeyboardAction(s, first + "|松开");
  return StepOutcome::Advance();
}

StepOutcome TextStep(RunSession& s, const ScriptStep& step) {
  s.env.log.LogLine("向窗口发送文本-" + step.operand);
  auto plugin = s.env.automation.Get();
  if (!plugin) return StepOutcome::Advance();
  const WindowHandle bound = s.env.bound_window.load();
  switch (s.env.controls.SelectedIndex("组合框_文本模式")) {
    case 0:
      plugin->SendString(bound, step.operand);
      break;
    case 1:
      plugin->SendString2(bound, step.operand);
      break;
    case 2:
      // The foreground text mode types into whatever window lies under the pointer.
      plugin->SendString2(s.env.platform.WindowFromPoint(s.env.platform.CursorPosition()), step.operand);
      break;
    default:
      break;
  }
  return StepOutcome::Advance();
}

StepOutcome DelayStep(RunSession& s, const ScriptStep& step) {
  s.env.log.LogLine("延时" + step.operand);
  const int ms = std::get<DelayOperand>(step.parsed).milliseconds;
  s.Wait(std::chrono::milliseconds(ms > 0 ? ms : 0));
  return StepOutcome::Advance();
}

StepOutcome ColourPauseStep(RunSession& s, const ScriptStep& step) {
  const bool resume = std::get<PauseOperand>(step.parsed).resume;
  s.env.colour_monitor_paused.store(!resume);
  s.env.log.LogLine(resume ? "找色恢复" : "找色暂停");
  return StepOutcome::Advance();
}

StepOutcome PicturePauseStep(RunSession& s, const ScriptStep& step) {
  const bool resume = std::get<PauseOperand>(step.parsed).resume;
  s.env.picture_monitor_paused.store(!resume);
  s.env.log.LogLine(resume ? "找图恢复" : "找图暂停");
  return StepOutcome::Advance();
}

StepOutcome AlarmStep(RunSession& s, const ScriptStep& step) {
  s.env.log.LogLine("播放声音");
  const int count = std::get<AlarmOperand>(step.parsed).count;
  // Count 0 sounds until the run is stopped.
  for (int played = 0; count <= 0 || played < count; ++played) {
    s.env.sound.Play(AlarmSoundWave());
    if (!s.Wait(1000ms)) break;
  }
  return StepOutcome::Advance();
}

StepOutcome ActivateStep(RunSession& s, const ScriptStep&) {
  if (auto plugin = s.env.automation.Get()) plugin->SetWindowState(s.env.bound_window.load(), 1);
  return StepOutcome::Advance();
}

}  // namespace

void MovePointerAction(RunSession& s, const std::string& move_operand) {
  const auto point = ReadMoveOperand(move_operand);
  if (!point) return;  // no "," : nothing at all, not even a log line
  if (ShieldModeOn(s.env)) {
    ShieldMove(s.env, move_operand);
  } else if (auto plugin = s.env.automation.Get()) {
    plugin->MoveTo(point->x, point->y);
  }
  s.env.log.LogLine("鼠标移动到:" + move_operand);
}

void MouseButtonAction(RunSession& s, const std::string& action) {
  s.env.log.LogLine("鼠标;" + action);
  if (ShieldModeOn(s.env)) {
    ShieldMouse(s.env, action);
    return;
  }
  auto plugin = s.env.automation.Get();
  if (!plugin) return;
  HeldInputs& held = s.held;
  static const std::map<std::string, std::function<void(AutomationPlugin&, HeldInputs&)>> actions{
      {"左键单击", [](AutomationPlugin& p, HeldInputs&) { p.LeftClick(); }},
      {"左键双击", [](AutomationPlugin& p, HeldInputs&) { p.LeftDoubleClick(); }},
      {"左键按下", [](AutomationPlugin& p, HeldInputs& h) { p.LeftDown(), h.ButtonDown(Held::Left); }},
      {"左键弹起", [](AutomationPlugin& p, HeldInputs& h) { p.LeftUp(), h.ButtonUp(Held::Left); }},
      {"右键单击", [](AutomationPlugin& p, HeldInputs&) { p.RightClick(); }},
      {"右键按下", [](AutomationPlugin& p, HeldInputs& h) { p.RightDown(), h.ButtonDown(Held::Right); }},
      {"右键弹起", [](AutomationPlugin& p, HeldInputs& h) { p.RightUp(), h.ButtonUp(Held::Right); }},
  };
  if (auto it = actions.find(action); it != actions.end()) it->second(*plugin, held);
}

void KeyboardAction(RunSession& s, const std::string& key_operand) {
  if (key_operand.empty()) return;  // an empty key operand does nothing and logs nothing
  s.env.log.LogLine("键盘操作:" + key_operand);
  const KeyOperand key = ReadKeyOperand(key_operand);
  if (ShieldModeOn(s.env)) {
    ShieldKey(s.env, key.key_name, key.code, key.action);
    return;
  }
  auto plugin = s.env.automation.Get();
  if (!plugin) return;
  if (key.action == "按下") {
    plugin->KeyPress(key.code);
  } else if (key.action == "按住") {
    plugin->KeyDown(key.code);
    s.held.KeyDown(key.code);
  } else if (key.action == "松开") {
    plugin->KeyUp(key.code);
    s.held.KeyUp(key.code);
  }
}

void RegisterInputSteps(StepTable& table) {
  table.Register(LineKind::Move, MoveStep);
  table.Register(LineKind::Mouse, MouseStep);
  table.Register(LineKind::Combination, CombinationStep);
  table.Register(LineKind::Keyboard, KeyboardStep);
  table.Register(LineKind::Text, TextStep);
  table.Register(LineKind::Delay, DelayStep);
  table.Register(LineKind::ColourPause, ColourPauseStep);
  table.Register(LineKind::PicturePause, PicturePauseStep);
  table.Register(LineKind::Alarm, AlarmStep);
  table.Register(LineKind::ActivateWindow, ActivateStep);
}

}  // namespace qs
