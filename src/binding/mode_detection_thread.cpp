#include "binding/mode_detection_thread.h"

#include "core/interruption.h"

namespace qs {

ModeDetectionThread::ModeDetectionThread(PlatformServices& platform, ControlModel& controls, MessageBoxPort& messages,
                                         PictureModel& picture)
    : platform_(platform), controls_(controls), messages_(messages), picture_(picture) {}

ModeDetectionThread::~ModeDetectionThread() { Stop(); }

void ModeDetectionThread::SetSettlingDelay(std::chrono::milliseconds settle) {
  std::lock_guard lock(mutex_);
  settle_ = settle;
}

bool ModeDetectionThread::Start(std::shared_ptr<AutomationPlugin> plugin, WindowHandle window) {
  std::lock_guard lock(mutex_);
  if (running_.load()) return false;
  if (thread_.joinable()) thread_.join();  // the last one has ended, or is just returning
  running_.store(true);
  controls_.SetEnabled(kButton, false);
  thread_ = std::jthread([this, plugin = std::move(plugin), window, settle = settle_](std::stop_token stop) {
    Run(stop, plugin, window, settle);
  });
  return true;
}

void ModeDetectionThread::RequestStop() {
  std::lock_guard lock(mutex_);
  thread_.request_stop();
}

void ModeDetectionThread::Stop() {
  std::lock_guard lock(mutex_);
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
}

void ModeDetectionThread::Run(std::stop_token stop, const std::shared_ptr<AutomationPlugin>& plugin,
                              WindowHandle window, std::chrono::milliseconds settle) {
  const InterruptionScope scope(stop);  // ends a search, and a message box, at the stop
  // It takes seconds: the user must see that it works, and how to end it.
  controls_.SetText(kStatus, kWorkingStatus);
  ModeDetectionResult result = DetectBackgroundMode(*plugin, platform_, window, settle, stop);
  if (result.end == ModeDetectionResult::End::Found && result.reference) picture_.Show(std::move(*result.reference));
  if (const std::string message = ModeDetectionMessage(result); !message.empty()) {
    messages_.ShowMessage(message, kModeDetectionCaption, MessageIcon::None);
  }
  // A stop-all wrote its own text; an ended detection takes back only its own.
  if (!stop.stop_requested() && controls_.Text(kStatus) == kWorkingStatus) controls_.SetText(kStatus, kDoneStatus);
  controls_.SetEnabled(kButton, true);
  running_.store(false);
}

}  // namespace qs
