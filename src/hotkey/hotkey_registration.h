#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "automation/platform_services.h"
#include "core/control_model.h"
#include "hotkey/hotkey_settings.h"

namespace qs {

// The program's six global hotkeys: reads them from config.ini, shows them in the main
// window's captions and registers them with the desktop. Use it on the GUI thread; the two
// monitor texts may be read from any thread.
//
// Ids are handed out from 33001 upward, a new one for every registration, so a press that was
// queued for a released hotkey never matches the hotkey that replaced it. Other users of the
// same registry (the magnifier's arrow keys, ...) keep to ids below 33001.
class ProgramHotkeys {
 public:
  static constexpr int kFirstId = 33001;
  static constexpr std::uint32_t kFailureColour = 0xFF0000;  // red
  static constexpr std::uint32_t kNormalColour = 0x000000;   // the status line's own colour

  // `set_script_text` receives the script hotkey's text ("Ctrl+F10") for the captions the
  // script runner sets (RunnerEnvironment::SetScriptHotkeyText).
  ProgramHotkeys(HotkeyRegistry& registry, ControlModel& main_controls,
                 std::function<void(const std::string&)> set_script_text);
  ~ProgramHotkeys();  // releases what it holds
  ProgramHotkeys(const ProgramHotkeys&) = delete;
  ProgramHotkeys& operator=(const ProgramHotkeys&) = delete;

  // Reads the six hotkeys (a file that is missing or unreadable gives the six fallbacks), sets
  // the captions of 按钮_全部停止, 按钮_脚本开始停止, 按钮_找色开始停止, 按钮_找图开始停止 and
  // 按钮_单步调试, releases every hotkey registered before and registers the six anew, in the
  // order of HotkeyCommand. When one of the first five fails (an unknown key, a combination
  // held elsewhere or by an earlier hotkey) 标签_状态 turns red and names the failed ones;
  // when all five succeed it has its normal colour again. Called at start-up, after the hotkey
  // window saves, and when a tool that held hotkeys of its own ends.
  void RegisterHotkeys(const std::filesystem::path& config);

  // Unregisters every hotkey it holds (at shut-down; the destructor does it too).
  void ReleaseAll();

  // The command of a pressed hotkey's id; nullopt for an id that is not one of the six.
  std::optional<HotkeyCommand> CommandOf(int id) const;
  // The id a command is registered under; 0 when its registration failed or none was made.
  int IdOf(HotkeyCommand command) const { return ids_[static_cast<std::size_t>(command)]; }
  // The modifier flags (kHotkeyCtrl, ...) of a command's hotkey as last read; 0 before that.
  int ModifiersOf(HotkeyCommand command) const { return modifiers_[static_cast<std::size_t>(command)]; }

  // The display texts ("Ctrl+F11") of the two monitors' hotkeys, for the captions the monitors
  // set; the fallbacks until the first registration.
  std::string ColourMonitorText() const;
  std::string PictureMonitorText() const;

 private:
  HotkeyRegistry& registry_;
  ControlModel& controls_;
  std::function<void(const std::string&)> set_script_text_;
  std::array<int, kHotkeyCommandCount> ids_{};
  std::array<int, kHotkeyCommandCount> modifiers_{};
  int next_id_ = kFirstId;
  std::string failure_text_;  // the status text of the last failure, while it may still show
  mutable std::mutex texts_mutex_;
  std::string find_colour_text_;
  std::string find_picture_text_;
};

// The caption of the advanced editor's 按钮_单步调试 ("单步调试(F11)"), read from config.ini
// with the same fallback; the editor sets it when it is created.
std::string AdvancedSingleStepCaption(const std::filesystem::path& config);

}  // namespace qs
