#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>

#include "automation/automation_slot.h"
#include "automation/platform_services.h"
#include "core/control_model.h"
#include "core/control_names.h"
#include "core/picture_model.h"
#include "core/run_flag.h"
#include "runner/alarm_sound.h"
#include "runner/held_inputs.h"
#include "runner/message_box.h"
#include "runner/run_log.h"
#include "runner/script_lists.h"
#include "runner/step_table.h"

namespace qs {

// Everything the runs share: the models the windows show, the automation slot, the shared
// flags and the step executors. One per program; the GUI, the command line and the tests each
// build one.
struct RunnerEnvironment {
  RunnerEnvironment(ControlModel& main_controls, PlatformServices& platform, SoundPlayer& sound,
                    MessageBoxPort& messages, std::filesystem::path program_dir);

  ControlModel& controls;  // the main window's controls
  PlatformServices& platform;
  SoundPlayer& sound;
  MessageBoxPort& messages;
  std::filesystem::path program_dir;
  std::filesystem::path shield_file;  // read by an outside interface program in shield mode

  ScriptLists lists;
  RunLog log;
  PictureModel found_picture;  // the debug window's 图片框_找到的图
  AutomationSlot automation;
  StepTable steps;

  WatchedFlag run_flag{0};  // 1 while runs may continue
  std::atomic<WindowHandle> bound_window{0};
  std::atomic<bool> colour_monitor_paused{false};
  std::atomic<bool> picture_monitor_paused{false};
  // Held by a run while it decides to write its end texts and writes them, and by whoever
  // stops it while writing the stop's texts and asking it to stop: a stopped run never writes
  // over what the stop wrote, even though the stop does not wait for it to end.
  std::mutex end_texts_mutex;

  std::filesystem::path ScriptFolder() const { return program_dir / "脚本"; }
  std::filesystem::path PictureFolder() const { return program_dir / "图片"; }

  // The one place that marks a window bound or unbound. "Bound" lives in three places the
  // runs read: the automation slot (the object that was bound), the picked window handle, and
  // the bind button, disabled while a window counts as bound.
  void MarkBound(std::shared_ptr<AutomationPlugin> plugin, WindowHandle window);
  void MarkUnbound();
  bool WindowBound() const { return !controls.Enabled(control::按钮_绑定); }

  std::string ScriptHotkeyText() const;
  void SetScriptHotkeyText(std::string text);
  void SetStatus(const std::string& text);

 private:
  mutable std::mutex hotkey_mutex_;
  std::string script_hotkey_text_ = "Shift+F10";
};

// One chain of runs on one thread (a run and the sub-script runs nested in it). A stop
// request ends it at once, wherever it waits.
struct RunSession {
  RunnerEnvironment& env;
  std::stop_token stop;
  HeldInputs& held;
  int sub_script_depth = 0;  // sub-script runs now nested in this chain (see kMaxSubScriptDepth)
  // The point ("x,y") of this chain's last pointer move when it was refused as off the screen
  // (see MovePointerTo); empty after a move that happened.
  std::string refused_point{};

  bool StopRequested() const { return stop.stop_requested(); }
  // A stop, or the shared run flag cleared: the run ends at its next line, so a step that has
  // just waited for the automation object acts on nothing it found.
  bool Interrupted() const { return StopRequested() || env.run_flag.Load() == 0; }
  // Waits up to `duration`; false when a stop or a cleared run flag cut the wait short.
  bool Wait(std::chrono::milliseconds duration) const { return env.run_flag.SleepWhileSet(duration, stop); }
};

}  // namespace qs
