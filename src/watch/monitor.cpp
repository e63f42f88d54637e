#include "watch/monitor.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/control_names.h"
#include "core/interruption.h"
#include "core/number_text.h"
#include "runner/input_steps.h"
#include "runner/modifier_release.h"
#include "runner/run_script.h"
#include "runner/sub_script.h"

namespace qs {
namespace {

using namespace std::chrono_literals;

constexpr const char* kCaption = "青梭提示!";
// A paused monitor looks at its pause flag once a second.
constexpr std::chrono::milliseconds kPausePoll = 1000ms;
// The least pause after a pass in which no condition was ticked: with a pass interval of 0 such
// passes would otherwise follow each other as fast as a core allows, doing nothing.
constexpr std::chrono::milliseconds kIdlePass = 100ms;

std::string SelectedItem(const ControlModel& controls, const std::string& name) {
  const ControlState state = controls.State(name);
  if (state.selected < 0 || static_cast<std::size_t>(state.selected) >= state.items.size()) return {};
  return state.items[static_cast<std::size_t>(state.selected)];
}

std::chrono::milliseconds Milliseconds(const ControlModel& controls, const std::string& name) {
  const int ms = ReadTruncatedInt(controls.Text(name));
  return std::chrono::milliseconds(ms > 0 ? ms : 0);
}

}  // namespace

Monitor::Monitor(RunnerEnvironment& env, std::unique_ptr<MonitorProbe> probe)
    : env_(env),
      probe_(std::move(probe)),
      texts_(probe_->Texts()),
      button_(texts_.monitor == control::MonitorPage::kColour ? control::按钮_找色开始停止
                                                              : control::按钮_找图开始停止) {}

Monitor::~Monitor() { Shutdown(); }

void Monitor::SetHotkeyText(std::function<std::string()> source) {
  std::lock_guard lock(mutex_);
  hotkey_text_ = std::move(source);
}

std::string Monitor::CaptionLocked(const std::string& word) const {
  std::string caption = control::MonitorWord(texts_.monitor);
  caption += word;
  caption += "(";
  if (hotkey_text_) caption += hotkey_text_();
  caption += ")";
  return caption;
}

std::string Monitor::Control(control::ConditionPart part, int n) const {
  return control::ConditionControl(texts_.monitor, part, n);
}

void Monitor::StartStop(int release_first) {
  if (env_.controls.Text(button_).find(std::string(control::MonitorWord(texts_.monitor)) + "开始") ==
      std::string::npos) {
    Stop();  // the caption says it runs: this press stops it
    return;
  }
  if (!env_.WindowBound()) {
    env_.messages.ShowMessage("你没有绑定窗口,请先绑定游戏窗口", kCaption, MessageIcon::None);
    return;
  }
  if (auto refusal = probe_->CheckBeforeStart()) {
    Refuse(*refusal);
    return;
  }
  std::lock_guard lock(mutex_);
  std::lock_guard gate(env_.end_texts_mutex);
  // A thread that is still ending (stopped, or ended by itself) writes nothing after this.
  thread_.request_stop();
  env_.controls.SetText(button_, CaptionLocked(texts_.running_word));
  running_.store(true);
  env_.SetStatus("  开始" + std::string(control::MonitorWord(texts_.monitor)));
  thread_ = std::jthread([this, previous = std::move(thread_), release_first](std::stop_token stop) mutable {
    // The previous thread ends within the stop latency and releases what its scripts held.
    if (previous.joinable()) previous.join();
    if (!stop.stop_requested()) Loop(stop, release_first);
  });
}

void Monitor::Refuse(const MonitorMessage& why) {
  if (!why.log.empty()) env_.log.LogLine(why.log);
  env_.messages.ShowMessage(why.text, why.caption, why.icon);
}

void Monitor::ShowStopped() {
  env_.controls.SetText(button_, CaptionLocked("开始"));
  running_.store(false);
  env_.SetStatus("  " + std::string(control::MonitorWord(texts_.monitor)) + "已停止");
}

void Monitor::Stop() {
  std::lock_guard lock(mutex_);
  // Under the runs' end-texts lock, so a script the monitor runs either wrote its end texts
  // before these or writes none.
  std::lock_guard gate(env_.end_texts_mutex);
  ShowStopped();
  thread_.request_stop();
}

void Monitor::EndItself(const std::stop_token& stop) {
  std::lock_guard lock(mutex_);
  std::lock_guard gate(env_.end_texts_mutex);
  if (stop.stop_requested()) return;
  // Nothing runs any more, so the window must not say it does: the next press starts anew.
  ShowStopped();
  thread_.request_stop();  // this very thread: no stop or start replaced it
}

void Monitor::Shutdown() {
  std::jthread thread;
  {
    std::lock_guard lock(mutex_);
    std::lock_guard gate(env_.end_texts_mutex);
    if (running_.load()) ShowStopped();  // what a stop that came first wrote stays
    thread_.request_stop();
    thread = std::move(thread_);
  }
  if (!thread.joinable()) return;
  if (thread.get_id() == std::this_thread::get_id()) {
    thread.detach();  // a thread never joins itself; it ends on its own
  } else {
    thread.join();
  }
}

bool Monitor::Pause(std::chrono::milliseconds duration, const std::stop_token& stop) const {
  return SleepUnlessStopped(duration, stop);
}

void Monitor::Loop(std::stop_token stop, int release_first) {
  // Searches and message boxes on this thread end as soon as the monitor is stopped.
  const InterruptionScope interruption(stop);
  RunSession session{env_, stop, held_};
  texts_.paused->store(false);
  // A monitor works with an automation object of its own, which acts on the current binding;
  // it takes the slot, so the runs and the other monitor use it from now on.
  env_.automation.Set(env_.platform.CreateAutomation());
  const auto plugin = env_.automation.Get();
  if (auto failure = probe_->Prepare(plugin.get())) {
    // Said while the monitor still counts as running: ending first would stop this very thread,
    // and a stopped thread's box closes before anyone sees it. A stop during the box ends both.
    Refuse(*failure);
    EndItself(stop);
    return;
  }
  if (!WaitForModifiersUp(env_.platform, env_.log, stop, release_first)) return;
  RunPasses(session);
  // Scripts that were stopped released what they held; this catches a stop between two steps.
  if (auto current = env_.automation.Get()) held_.ReleaseAll(*current);
}

void Monitor::RunPasses(RunSession& session) {
  const std::stop_token& stop = session.stop;
  while (!stop.stop_requested()) {
    while (texts_.paused->load()) {
      if (!Pause(kPausePoll, stop)) return;
    }
    // The conditions read their pixels from one capture: of all that remain while nothing
    // pauses between them, else of one condition at a time. An action may change the window,
    // so whatever follows it reads afresh; nothing is held through a pause.
    std::optional<FrameHold> frame;
    bool frame_covers_rest = false;
    bool any_ticked = false;
    for (int n = 1; n <= 4; ++n) {
      if (!Ticked(n)) continue;
      any_ticked = true;
      // The pauses are read afresh each time, so edits take effect during the run.
      const std::chrono::milliseconds gap = Milliseconds(env_.controls, control::编辑框_条件间延时);
      if (!frame) frame_covers_rest = HoldFrame(n, gap.count() == 0, frame);
      const std::optional<ActionPoint> point = probe_->Evaluate(n);
      if (point || !frame_covers_rest) frame.reset();
      if (stop.stop_requested()) return;  // a probe cut short by the stop decides nothing
      if (point && !RunAction(session, n, *point)) return;
      if (n < 4 && !Pause(gap, stop)) return;
    }
    frame.reset();
    const std::chrono::milliseconds interval = Milliseconds(env_.controls, texts_.pass_interval);
    if (!Pause(any_ticked ? interval : std::max(interval, kIdlePass), stop)) return;
    probe_->PassEnded();
  }
}

bool Monitor::Ticked(int n) const { return env_.controls.Checked(Control(control::ConditionPart::kTick, n)); }

bool Monitor::HoldFrame(int n, bool rest_of_pass, std::optional<FrameHold>& frame) const {
  const std::optional<PixelRegion> own = probe_->Area(n);
  if (!own) return false;
  std::vector<PixelRegion> regions{*own};
  for (int m = n + 1; rest_of_pass && m <= 4; ++m) {
    if (!Ticked(m)) continue;
    if (const std::optional<PixelRegion> area = probe_->Area(m)) regions.push_back(*area);
  }
  const std::optional<PixelRegion> all = CombinedRegion(regions);
  frame.emplace(env_.automation.Get(), all ? *all : *own);
  return all && regions.size() > 1;
}

bool Monitor::RunAction(RunSession& session, int n, const ActionPoint& point) {
  const ControlModel& c = env_.controls;
  if (point.mouse && c.Checked(Control(control::ConditionPart::kMouseTick, n))) {
    MovePointerTo(session, point.x, point.y);
    MouseButtonAction(session, ReadMouseOperand(SelectedItem(c, Control(control::ConditionPart::kMouseAction, n))));
  }
  if (c.Checked(Control(control::ConditionPart::kKeyTick, n))) {
    KeyboardAction(session, ReadKeyOperand(SelectedItem(c, Control(control::ConditionPart::kKeyAction, n))));
  }
  if (!c.Checked(Control(control::ConditionPart::kScriptTick, n))) return true;
  // Item 0 runs the script so many times, item 1 so many seconds, item 2 without end.
  const int unit = c.SelectedIndex(Control(control::ConditionPart::kLoopUnit, n));
  const int amount = ReadTruncatedInt(c.Text(Control(control::ConditionPart::kLoopAmount, n)));
  if (!LoadSubScript(env_, texts_.script_mode, c.Text(Control(control::ConditionPart::kScriptName, n)))) {
    env_.messages.ShowMessage("脚本文件打开失败！", kCaption, MessageIcon::Error);
    if (!texts_.stop_on_load_failure) return true;
    EndItself(session.stop);
    return false;
  }
  // On this thread: the monitor probes nothing until the script ends. A stopped run releases
  // what it held.
  RunTopLevel(session, texts_.script_mode, unit == 0 ? amount : 0, unit == 1 ? amount : 0);
  return !session.StopRequested();
}

}  // namespace qs
