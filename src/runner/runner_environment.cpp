/*
 * Sets up the state the runs share and changes the parts of it that belong together. The
 * constructor fills the step table, so the executors are in place before a run can look one up.
 */
#include "runner/runner_environment.h"

#include "core/control_names.h"
#include "runner/input_steps.h"
#include "runner/sub_script.h"

namespace qs {

// The shield_file path reads the member program_dir, which must stay declared before it: dir has
// already been moved from.
RunnerEnvironment::RunnerEnvironment(ControlModel& main_controls, PlatformServices& platform_services,
                                     SoundPlayer& sound_player, MessageBoxPort& message_port, std::filesystem::path dir)
    : controls(main_controls),
      platform(platform_services),
      sound(sound_player),
      messages(message_port),
      program_dir(std::move(dir)),
      shield_file(program_dir / "sys_t.ini") {
  RegisterInputSteps(steps);
  RegisterSubScriptStep(steps);
}

void RunnerEnvironment::MarkBound(std::shared_ptr<AutomationPlugin> plugin, WindowHandle window) {
  // The object and handle are stored before the button is disabled, because WindowBound reads the
  // button.
  automation.Set(std::move(plugin));
  bound_window.store(window);
  controls.SetText(control::标签_窗口句柄, std::to_string(window));
  controls.SetEnabled(control::按钮_绑定, false);
}

void RunnerEnvironment::MarkUnbound() { controls.SetEnabled(control::按钮_绑定, true); }

std::string RunnerEnvironment::ScriptHotkeyText() const {
  // Returns a copy made under the lock, so a concurrent change cannot disturb the caller's text.
  std::lock_guard lock(hotkey_mutex_);
  return script_hotkey_text_;
}

void RunnerEnvironment::SetScriptHotkeyText(std::string text) {
  std::lock_guard lock(hotkey_mutex_);
  script_hotkey_text_ = std::move(text);
}

void RunnerEnvironment::SetStatus(const std::string& text) { controls.SetText(control::标签_状态, text); }

}  // namespace qs
