/*
 * Turns parsed script lines into pointer, button, key, text, delay, pause and alarm effects. The
 * step functions, entered in the step table by line kind, unpack the operand and in most cases
 * pass it to an action function that other code can call too. The move, button and keyboard
 * actions take the shield route when shield mode is on and otherwise drive the object from the
 * automation slot. The session carries state from line to line: refused_point ties a move to later
 * button actions, and held records presses that still need a release.
 */
#include "runner/input_steps.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "core/control_names.h"
#include "runner/shield_file.h"

namespace qs {
namespace {

using namespace std::chrono_literals;
using Held = HeldInputs::Button;

// Reads s.refused_point, so the caller must have set it first.
void LogOffScreen(RunSession& s) {
  std::string line = "鼠标点不在屏幕上:";
  line += s.refused_point;
  s.env.log.LogLine(line);
}

// Items 1 to 3 of 组合框_鼠标模式 (the "windows" modes) send events to the window; the others,
// and an unbound object, move the real pointer.
bool MovesRealPointer(const RunnerEnvironment& env) {
  if (!env.WindowBound()) return true;
  const int mode = env.controls.SelectedIndex(control::组合框_鼠标模式);
  // Mode 2 gives false; mode 0 or 4 gives true.
  return mode < 1 || mode > 3;
}

bool PointerPointOffScreen(RunnerEnvironment& env, int x, int y) {
  // Window modes skip the check, since their events do not depend on the real pointer's range.
  if (!MovesRealPointer(env)) return false;
  ScreenPoint origin{0, 0};
  if (env.WindowBound()) {
    const std::optional<ScreenPoint> client = env.platform.ClientOrigin(env.bound_window.load());
    if (!client) return false;  // a window that went away: MoveTo answers that itself
    origin = *client;
  }
  const ScreenRect screen = env.platform.ScreenSize();
  // Added in 64 bits because a script's coordinate plus the origin may not fit an int. With origin
  // 100 on a screen 1920 wide, x 1819 gives 1919, the last column, while x 1820 gives 1920 and
  // counts as off.
  const std::int64_t screen_x = std::int64_t{origin.x} + x;
  const std::int64_t screen_y = std::int64_t{origin.y} + y;
  return screen_x < 0 || screen_y < 0 || screen_x >= screen.width || screen_y >= screen.height;
}

StepOutcome MoveStep(RunSession& s, const ScriptStep& step) {
  // A move without "," does nothing at all, not even a log line.
  if (const auto* move = std::get_if<MoveOperand>(&step.parsed)) MovePointerAction(s, *move);
  return StepOutcome::Advance();
}

StepOutcome MouseStep(RunSession& s, const ScriptStep& step) {
  MouseButtonAction(s, std::get<MouseOperand>(step.parsed));
  return StepOutcome::Advance();
}

StepOutcome KeyboardStep(RunSession& s, const ScriptStep& step) {
  KeyboardAction(s, std::get<KeyOperand>(step.parsed));
  return StepOutcome::Advance();
}

StepOutcome CombinationStep(RunSession& s, const ScriptStep& step) {
  // Three keyboard steps with the names as the line wrote them, so each logs its own line.
  const auto& combination = std::get<CombinationOperand>(step.parsed);
  // An interrupted wait skips the remaining actions; a key already recorded in s.held then stays
  // there for RunTopLevel to release.
  KeyboardAction(s, combination.held);
  if (!s.Wait(200ms)) return StepOutcome::Advance();  // a stop releases the held key
  KeyboardAction(s, combination.pressed);
  if (!s.Wait(200ms)) return StepOutcome::Advance();
  KeyboardAction(s, combination.released);
  return StepOutcome::Advance();
}

StepOutcome TextStep(RunSession& s, const ScriptStep& step) {
  TextAction(s, std::get<TextOperand>(step.parsed));
  return StepOutcome::Advance();
}

StepOutcome DelayStep(RunSession& s, const ScriptStep& step) {
  s.env.log.LogLine("延时" + step.operand);
  const int ms = std::get<DelayOperand>(step.parsed).milliseconds;
  // A negative delay becomes 0. The result can be ignored because RunScript tests the stop and the
  // run flag itself after the step.
  s.Wait(std::chrono::milliseconds(ms > 0 ? ms : 0));
  return StepOutcome::Advance();
}

StepOutcome ColourPauseStep(RunSession& s, const ScriptStep& step) {
  const bool resume = std::get<PauseOperand>(step.parsed).resume;
  // The flag means paused, so it stores the opposite of resume.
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
  s.env.log.Flush();  // the line shows as the sound starts, not a batch later
  const int count = std::get<AlarmOperand>(step.parsed).count;
  // Count 0 sounds until the run is stopped.
  for (int played = 0; count <= 0 || played < count; ++played) {
    s.env.sound.Play(AlarmSoundWave());
    // The wait follows the last sound too, so a count of 3 takes about three seconds. An
    // interrupted wait is the only way out of the endless case.
    if (!s.Wait(1000ms)) break;
  }
  return StepOutcome::Advance();
}

StepOutcome ActivateStep(RunSession& s, const ScriptStep&) {
  if (auto plugin = s.env.automation.Get()) plugin->SetWindowState(s.env.bound_window.load(), 1);
  return StepOutcome::Advance();
}

}  // namespace

bool MovePointerTo(RunSession& s, int x, int y) {
  auto plugin = s.env.automation.Get();
  // True means "not refused", not "moved": with an empty slot nothing moves and refused_point
  // keeps its value.
  if (!plugin) return true;
  if (PointerPointOffScreen(s.env, x, y)) {
    // Set before LogOffScreen, which prints it, and kept so that MouseButtonAction can hold back
    // later presses: x -5 and y 20 are stored as "-5,20".
    s.refused_point = std::to_string(x);
    s.refused_point += ',';
    s.refused_point += std::to_string(y);
    LogOffScreen(s);
    return false;
  }
  // A point that passes the check lifts the block on presses and clicks.
  s.refused_point.clear();
  plugin->MoveTo(x, y);
  return true;
}

void MovePointerAction(RunSession& s, const MoveOperand& move) {
  // Shield mode passes on the operand's text as written, without the screen check and without
  // touching refused_point.
  if (ShieldModeOn(s.env)) {
    ShieldMove(s.env, move.text);
  } else if (!MovePointerTo(s, move.x, move.y)) {
    return;  // its own line says why nothing moved
  }
  s.env.log.LogLine("鼠标移动到:" + move.text);
}

void TextAction(RunSession& s, const TextOperand& operand) {
  const std::string& text = operand.text;
  // Logged before the slot is read, so the line appears even when there is no object to send
  // through.
  s.env.log.LogLine("向窗口发送文本-" + text);
  auto plugin = s.env.automation.Get();
  if (!plugin) return;
  const WindowHandle bound = s.env.bound_window.load();
  switch (s.env.controls.SelectedIndex(control::组合框_文本模式)) {
    case 0:
      plugin->SendString(bound, text);
      break;
    case 1:
      plugin->SendString2(bound, text);
      break;
    case 2:
      // The foreground text mode types into whatever window lies under the pointer.
      plugin->SendString2(s.env.platform.WindowFromPoint(s.env.platform.CursorPosition()), text);
      break;
    default:
      break;
  }
}

void MouseButtonAction(RunSession& s, const MouseOperand& mouse) {
  s.env.log.LogLine("鼠标;" + mouse.name);
  // This route returns before s.held is updated, so shield presses are not recorded for release.
  if (ShieldModeOn(s.env)) {
    ShieldMouse(s.env, mouse.name);
    return;
  }
  auto plugin = s.env.automation.Get();
  if (!plugin) return;
  const bool release = mouse.action == MouseAction::LeftUp || mouse.action == MouseAction::RightUp;
  // None is left out so that a name without an action logs just its own line and not the
  // off-screen line as well.
  if (!s.refused_point.empty() && !release && mouse.action != MouseAction::None) {
    LogOffScreen(s);
    return;
  }
  AutomationPlugin& p = *plugin;
  HeldInputs& held = s.held;
  switch (mouse.action) {
    case MouseAction::LeftClick:
      p.LeftClick();
      break;
    case MouseAction::LeftDoubleClick:
      p.LeftDoubleClick();
      break;
    case MouseAction::LeftDown:
      // Only the down and up actions touch held; a click or double click leaves nothing pressed to
      // record.
      p.LeftDown();
      held.ButtonDown(Held::Left);
      break;
    case MouseAction::LeftUp:
      p.LeftUp();
      held.ButtonUp(Held::Left);
      break;
    case MouseAction::RightClick:
      p.RightClick();
      break;
    case MouseAction::RightDown:
      p.RightDown();
      held.ButtonDown(Held::Right);
      break;
    case MouseAction::RightUp:
      p.RightUp();
      held.ButtonUp(Held::Right);
      break;
    case MouseAction::None:
      break;  // any other name does nothing after its log line
  }
}

void KeyboardAction(RunSession& s, const KeyOperand& key) {
  if (key.text.empty()) return;  // an empty key operand does nothing and logs nothing
  s.env.log.LogLine("键盘操作:" + key.text);
  if (ShieldModeOn(s.env)) {
    ShieldKey(s.env, key.key_name, key.code, key.action);
    return;
  }
  auto plugin = s.env.automation.Get();
  if (!plugin) return;
  // An action word other than these three sends nothing after its log line.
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

// Each function must match the operand type its line kind parses to, because std::get throws
// std::bad_variant_access on another type.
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
