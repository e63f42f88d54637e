#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "automation/platform_services.h"
#include "binding/mode_detection.h"
#include "core/control_model.h"
#include "core/control_names.h"
#include "core/picture_model.h"
#include "runner/message_box.h"

namespace qs {

// The background mode detection of 按钮_自动图色模式 on a thread of its own. The button is
// disabled from the start until the detection has ended and its message was answered; a found
// mode's reference picture goes to `picture` (图片框_测试). Everything it shows goes through the
// models, so the windows repaint on their own thread. A stop ends it at once, wherever it is,
// with the window back in its place and nothing bound.
class ModeDetectionThread {
 public:
  static constexpr const auto& kButton = control::按钮_自动图色模式;
  // What the status line says while it works, and after it ended by itself.
  static constexpr const auto& kStatus = control::标签_状态;
  static constexpr char kWorkingStatus[] = "  正在检测后台模式,请稍候...(全部停止可取消)";
  static constexpr char kDoneStatus[] = "  后台模式检测结束";

  ModeDetectionThread(PlatformServices& platform, ControlModel& controls, MessageBoxPort& messages,
                      PictureModel& picture);
  ~ModeDetectionThread();  // stops and waits
  ModeDetectionThread(const ModeDetectionThread&) = delete;
  ModeDetectionThread& operator=(const ModeDetectionThread&) = delete;

  // The wait after each move, bind and unbind (tests shorten it); taken at each start.
  void SetSettlingDelay(std::chrono::milliseconds settle);
  // Starts a detection of `window` (0: none picked, which the detection says) through `plugin`;
  // false, and nothing done, while one is running.
  bool Start(std::shared_ptr<AutomationPlugin> plugin, WindowHandle window);
  // Asks a running detection to end; never waits.
  void RequestStop();
  // Asks it to end and waits until it has (at most a window-system call or two).
  void Stop();
  bool Running() const { return running_.load(); }

 private:
  void Run(std::stop_token stop, const std::shared_ptr<AutomationPlugin>& plugin, WindowHandle window,
           std::chrono::milliseconds settle);

  PlatformServices& platform_;
  ControlModel& controls_;
  MessageBoxPort& messages_;
  PictureModel& picture_;
  std::mutex mutex_;  // guards thread_ and settle_
  std::chrono::milliseconds settle_ = kModeSettlingDelay;
  std::jthread thread_;
  std::atomic<bool> running_{false};
};

}  // namespace qs
