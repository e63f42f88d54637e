#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "runner/runner_environment.h"
#include "watch/colour_monitor.h"
#include "watch/monitor.h"

namespace qs {

// The program's two monitors over its runner state: the find-colour monitor (按钮_找色开始停止)
// and the find-picture monitor (按钮_找图开始停止). Each entry point is what its button and its
// hotkey call, on the GUI thread (or the command line's), and none waits for a monitor's
// thread; Shutdown does. The conditions' rows are enabled and their labels coloured by their
// tick boxes from the start and after every change of a tick, whoever makes it (a click, the
// settings file).
class ProgramMonitors {
 public:
  explicit ProgramMonitors(RunnerEnvironment& env);
  ~ProgramMonitors();
  ProgramMonitors(const ProgramMonitors&) = delete;
  ProgramMonitors& operator=(const ProgramMonitors&) = delete;

  // `release_first`: the modifiers of the hotkey that pressed it (Monitor::StartStop).
  void StartStopColourMonitor(int release_first = 0) { colour_->StartStop(release_first); }
  void StopColourMonitor() { colour_->Stop(); }
  void StartStopPictureMonitor(int release_first = 0) { picture_->StartStop(release_first); }
  void StopPictureMonitor() { picture_->Stop(); }
  bool ColourMonitorRunning() const { return colour_->Running(); }
  bool PictureMonitorRunning() const { return picture_->Running(); }

  // Where the captions read the two monitors' hotkey texts ("Ctrl+F11"); until set, the
  // hotkeys' fallbacks.
  void SetHotkeyTexts(std::function<std::string()> colour, std::function<std::string()> picture);
  // The debug window's colour swatch: hears each colour the find-colour monitor reads while the
  // debug window is open, on the monitor's thread (a GUI forwards it to its own thread).
  void OnColourShown(ColourShown listener);

  // Stops both and waits for their threads: for the end of the program.
  void Shutdown();

 private:
  void ColourShownNow(const std::string& colour, long long value);

  std::mutex listener_mutex_;
  ColourShown colour_shown_;  // guarded by listener_mutex_
  std::unique_ptr<Monitor> colour_;
  std::unique_ptr<Monitor> picture_;
  ControlModel& controls_;
  int ticks_listener_ = -1;
};

}  // namespace qs
