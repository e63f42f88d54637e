#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "app/program/program_monitors.h"
#include "automation/platform_services.h"
#include "binding/mode_detection_thread.h"
#include "binding/mode_test.h"
#include "binding/window_binding.h"
#include "binding/window_hider.h"
#include "binding/window_watch.h"
#include "core/control_model.h"
#include "runner/runner_environment.h"
#include "runner/script_controller.h"

namespace qs {

// The program without its windows: the main window's controls, the runner's shared state with
// every kind of step registered, the script controller, and the one bind and unbind. The GUI,
// the command line and the tests each build one over their own platform and message boxes,
// so none of them can forget a step kind or a place where "bound" is kept.
class Program {
 public:
  Program(PlatformServices& platform, SoundPlayer& sound, MessageBoxPort& messages, std::filesystem::path data_dir,
          BindWait bind_wait = nullptr);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  ControlModel& Controls() { return controls_; }
  RunnerEnvironment& Env() { return env_; }
  ScriptController& Scripts() { return scripts_; }
  // The find-colour and find-picture monitors; StopRuns and StopAll stop them.
  ProgramMonitors& Monitors() { return monitors_; }
  const std::filesystem::path& DataFolder() const { return env_.program_dir; }

  // Creates 图片/ and 脚本/ in the data folder when they are missing; false when one could not be made.
  bool CreateFolders();
  // Removes what saves cut short left behind (see RemoveStaleTemporaryFiles in core/file_io.h)
  // in the data folder, 图片/ and 脚本/.
  void RemoveStaleTemporaryFiles();

  // Binds the picked window (the bound window handle) as the bind button does: the mode
  // drop-downs give the modes, the window watch starts and the window counts as bound. With no
  // picked window, or a window the automation object refuses, a message says so and the program
  // stays unbound. When the window's toolkit will not take what the chosen modes send it, one
  // line starting "输入提示:" goes to the run log and the status line (the modes stay as chosen).
  void Bind();
  // Picks `window` and binds it (the command line names its window instead of picking it).
  void BindWindow(WindowHandle window);
  // Unbinds the automation object and enables the bind button; the watch ends.
  void Unbind();
  // A mode drop-down changed: the new modes take effect at the next bind, so the runs stop and
  // the window is unbound.
  void ModesChanged();
  // 组合框_文本模式 changed: as ModesChanged; text mode 三 also takes the mouse and keyboard
  // modes to 一(前台) and says so in a message box, whoever changed it.
  void TextModeChanged();
  // Stops the main script and every registered worker (the monitors), as a new pick or a mode
  // change does. Never waits.
  void StopRuns();
  // StopRuns, the single step, unbinds and says "  程序已停止". Never waits for a worker, so
  // the GUI may call it.
  void StopAll();
  // Everything StopAll does, brings a hidden target back, then waits for every worker to end.
  // Called once, last.
  void Shutdown();
  // A worker that StopRuns and StopAll stop (the stop must not wait for the worker).
  void AddStopper(std::function<void()> stop);

  // The hide button: hides the window last picked (标签_窗口句柄) and reads "显示", or brings the
  // hidden window back and reads "隐藏". Hiding with no window picked does nothing.
  void HideOrShow();

  // 按钮_自动图色模式: unbinds, stops the runs and starts the background mode detection of the
  // picked window on its thread; refused while one runs. StopRuns and StopAll end it, and so
  // does a bind, which waits for it (a moment): the detection binds and unbinds as it goes.
  void DetectBackgroundMode();
  ModeDetectionThread& ModeDetection() { return mode_detection_; }
  // 图片框_测试 of the settings page: the reference picture of a detection that found a mode.
  PictureModel& TestPicture() { return test_picture_; }
  // 按钮_测试: the mode test through the current binding, on its own thread; its capture goes
  // to TestPicture(). StopRuns and StopAll end it.
  ModeTest& TestModes() { return mode_test_; }

  // Called (on the watch's thread) when a bound window has gone away, before everything is
  // stopped, so that whoever waits for the runs to end knows why they ended; the command line
  // ends with a failure on it.
  void OnWindowGone(std::function<void()> callback);

 private:
  void StartWatch(WindowHandle window);
  void StopWatch();
  void WindowGone(std::uint64_t generation);

  ControlModel controls_;
  RunnerEnvironment env_;
  ScriptController scripts_;
  ProgramMonitors monitors_{env_};
  BindWait bind_wait_;
  WindowHider hider_;
  PictureModel test_picture_;
  ModeDetectionThread mode_detection_{env_.platform, controls_, env_.messages, test_picture_};
  ModeTest mode_test_{env_, test_picture_};
  std::mutex stoppers_mutex_;
  std::vector<std::function<void()>> stoppers_;
  std::mutex watch_mutex_;
  std::unique_ptr<WindowWatch> watch_;
  std::uint64_t watch_generation_ = 0;  // of watch_; guarded by watch_mutex_
  // Watches asked to stop and not yet joined: joining happens at shut-down, never on a caller
  // that a watch may be waiting for.
  std::vector<std::unique_ptr<WindowWatch>> retired_watches_;
  std::function<void()> on_window_gone_;  // guarded by watch_mutex_
};

}  // namespace qs
