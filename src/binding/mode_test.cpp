/*
 * Tries out the bound window's input and capture modes by sending a click, a key and a text, then
 * showing a capture of the spot. Start runs on the caller's thread and hands the sequence to Run
 * on a worker; running_ admits one test at a time, and mutex_ guards the thread object and the
 * delay. Run never takes mutex_, which is why Stop can hold it while joining.
 */
#include "binding/mode_test.h"

#include <string>

#include "core/control_names.h"
#include "core/interruption.h"
#include "core/number_text.h"
#include "runner/input_steps.h"
#include "script/script_line.h"

namespace qs {
namespace {

constexpr char kDefaultCaption[] = "";  // the message box's own caption
constexpr char kClick[] = "左键单击";

// Gives an empty string when nothing is selected or the index lies past the items.
std::string SelectedItem(const ControlModel& controls, const std::string& name) {
  const ControlState state = controls.State(name);
  if (state.selected < 0 || static_cast<std::size_t>(state.selected) >= state.items.size()) return {};
  return state.items[static_cast<std::size_t>(state.selected)];
}

ScreenPoint TestPoint(const ControlModel& controls) {
  return {ReadTruncatedInt(controls.Text(control::编辑框_测试X)),
          ReadTruncatedInt(controls.Text(control::编辑框_测试Y))};
}

}  // namespace

ModeTest::ModeTest(RunnerEnvironment& env, PictureModel& picture) : env_(env), picture_(picture) {}

ModeTest::~ModeTest() { Stop(); }

void ModeTest::SetSettlingDelay(std::chrono::milliseconds settle) {
  std::lock_guard lock(mutex_);
  settle_ = settle;
}

// A true result does not mean that a thread was started: the unbound case also returns true, once
// its message was shown.
bool ModeTest::Start() {
  if (running_.load()) return false;
  picture_.Clear();
  if (!env_.WindowBound()) {
    // Not under the lock: a stop may arrive while the box is open.
    env_.messages.ShowMessage(kNotBound, kDefaultCaption, MessageIcon::None);
    return true;
  }
  std::lock_guard lock(mutex_);
  // Checked again because another Start may have got in since the first, unlocked check.
  if (running_.load()) return false;
  if (thread_.joinable()) thread_.join();  // the last one has ended, or is just returning
  // Set before the thread exists; set afterwards, it could overwrite the false that a quickly
  // ended Run stores, and no later test would start.
  running_.store(true);
  env_.controls.SetEnabled(kButton, false);
  thread_ = std::jthread([this, settle = settle_](std::stop_token stop) { Run(stop, settle); });
  return true;
}

void ModeTest::RequestStop() {
  std::lock_guard lock(mutex_);
  thread_.request_stop();
}

// Must not be called from the test's own thread, which would then wait for itself.
void ModeTest::Stop() {
  std::lock_guard lock(mutex_);
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
}

void ModeTest::Run(std::stop_token stop, std::chrono::milliseconds settle) {
  const InterruptionScope scope(stop);  // ends a capture, and the message box, at the stop
  RunSession session{env_, stop, held_};
  const auto settled = [&] { return SleepUnlessStopped(settle, stop); };
  // Every way out of Run goes through here. Held inputs are released first, while running_ still
  // keeps a new test from using held_.
  const auto finished = [&] {
    if (auto plugin = env_.automation.Get(); plugin && !held_.Empty()) held_.ReleaseAll(*plugin);
    env_.controls.SetEnabled(kButton, true);
    running_.store(false);
  };

  const ScreenPoint point = TestPoint(env_.controls);
  MovePointerTo(session, point.x, point.y);
  MouseButtonAction(session, ReadMouseOperand(kClick));
  if (!settled()) return finished();
  KeyboardAction(session, ReadKeyOperand(SelectedItem(env_.controls, control::组合框_测试键盘操作)));
  if (!settled()) return finished();
  TextAction(session, TextOperand{kText});
  if (!settled()) return finished();

  const ScreenPoint again = TestPoint(env_.controls);  // the boxes may have changed meanwhile
  std::optional<Image> shot;
  if (auto plugin = env_.automation.Get()) {
    // For point (300, 200) this asks for (275, 175) to (325, 225).
    shot = plugin->CaptureImage(again.x - kCaptureReach, again.y - kCaptureReach, again.x + kCaptureReach,
                                again.y + kCaptureReach);
  }
  // A stop during the capture ends the test without a picture or a message.
  if (stop.stop_requested()) return finished();
  if (shot) picture_.Show(std::move(*shot));
  env_.messages.ShowMessage(kFinished, kDefaultCaption, MessageIcon::None);
  finished();
}

}  // namespace qs
