#pragma once

#include <atomic>
#include <mutex>

#include "automation/platform_services.h"
#include "core/control_model.h"
#include "core/control_names.h"

namespace qs {

// Picking the target window by dragging the target icon onto it. While the icon is dragged,
// each tick of the main window's 时钟1 names the window under the pointer in 标签_窗口句柄 and
// the status line and blinks an inverted frame around it; letting go makes that window the
// picked one. The caller stops runs and unbinds before Start.
class WindowPicker {
 public:
  static constexpr const char* kTimer = control::时钟1;
  static constexpr int kTickMilliseconds = 200;
  static constexpr std::size_t kMaxTitleCharacters = 255;

  WindowPicker(PlatformServices& platform, ControlModel& controls, std::atomic<WindowHandle>& picked_window);

  void Start();
  void Track();  // one tick of 时钟1
  void End();
  bool Picking() const;

 private:
  PlatformServices& platform_;
  ControlModel& controls_;
  std::atomic<WindowHandle>& picked_window_;
  mutable std::mutex mutex_;
  bool picking_ = false;
  bool frame_shown_ = false;
  WindowHandle last_framed_ = 0;
};

}  // namespace qs
