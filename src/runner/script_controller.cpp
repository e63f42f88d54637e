#include "runner/script_controller.h"

#include "core/number_text.h"
#include "runner/run_script.h"

namespace qs {
namespace {

const char* const kStartStop = "按钮_脚本开始停止";
const char* const kCaption = "青梭提示!";

// Ends a worker cooperatively; a thread never joins itself (a run may end its own run).
void StopAndJoin(std::jthread& thread) {
  if (!thread.joinable()) return;
  thread.request_stop();
  if (thread.get_id() == std::this_thread::get_id()) {
    thread.detach();
  } else {
    thread.join();
  }
}

}  // namespace

ScriptController::ScriptController(RunnerEnvironment& env) : env_(env) {}

ScriptController::~ScriptController() {
  std::lock_guard lock(threads_mutex_);
  StopAndJoin(main_thread_);
  StopAndJoin(single_step_thread_);
}

std::string ScriptController::IdleCaption() const { return "执行脚本(" + env_.ScriptHotkeyText() + ")"; }

bool ScriptController::WindowBound() const { return env_.WindowBound(); }

bool ScriptController::ChecksPassForStart() {
  const ControlModel& c = env_.controls;
  if (!c.Checked("单选框_循环次") && !c.Checked("单选框_循环秒") && !c.Checked("单选框_无限循环")) {
    env_.messages.ShowMessage("请选择循环方式！", kCaption, MessageIcon::Information);
    return false;
  }
  if (env_.lists.main.RowCount() == 0) {
    env_.messages.ShowMessage("没有需要执行的脚本,请添加脚本", kCaption, MessageIcon::Error);
    return false;
  }
  if (!WindowBound()) {
    env_.messages.ShowMessage("你没有绑定窗口,请先绑定游戏窗口", kCaption, MessageIcon::None);
    return false;
  }
  return true;
}

void ScriptController::StartStopScript() {
  if (env_.controls.Text(kStartStop).find("执行脚本") == std::string::npos) {
    // A run is going on: this press stops it.
    env_.controls.SetText(kStartStop, IdleCaption());
    env_.SetStatus("  脚本已停止");
    StopMainThread();
    env_.run_flag.Store(0);
    return;
  }
  if (!ChecksPassForStart()) return;

  env_.controls.SetText(kStartStop, "停止脚本(" + env_.ScriptHotkeyText() + ")");
  env_.run_flag.Store(1);
  env_.controls.SetColour("标签_状态", 0x000000);
  ScriptList& list = env_.lists.main;
  // A finished run starts again from the top; any other selected row is where the run starts.
  if (list.SelectedRow() == list.RowCount() - 1) list.Select(0);

  std::lock_guard lock(threads_mutex_);
  StopAndJoin(main_thread_);  // a run that ended by its limits leaves its thread to be joined
  {
    std::lock_guard finished_lock(finished_mutex_);
    main_running_ = true;
  }
  main_thread_ = std::jthread([this](std::stop_token stop) { MainRunnerThread(stop); });
}

void ScriptController::MainRunnerThread(std::stop_token stop) {
  const ControlModel& c = env_.controls;
  const int passes = c.Checked("单选框_循环次") ? ReadTruncatedInt(c.Text("编辑框_循环次")) : 0;
  const int seconds = c.Checked("单选框_循环秒") ? ReadTruncatedInt(c.Text("编辑框_循环秒")) : 0;
  RunSession session{env_, stop, main_held_};
  RunTopLevel(session, RunMode::Main, passes, seconds);
  {
    std::lock_guard lock(finished_mutex_);
    main_running_ = false;
  }
  main_finished_.notify_all();
}

void ScriptController::StopMainThread() {
  std::lock_guard lock(threads_mutex_);
  StopAndJoin(main_thread_);
}

void ScriptController::StopScript() {
  env_.controls.SetText(kStartStop, IdleCaption());
  env_.SetStatus("  脚本已停止");
  StopMainThread();
  env_.run_flag.Store(0);
}

void ScriptController::StartSingleStep(RunMode mode) {
  if (!WindowBound()) {
    env_.messages.ShowMessage("你没有绑定窗口,请先绑定游戏窗口", kCaption, MessageIcon::None);
    return;
  }
  std::lock_guard lock(threads_mutex_);
  StopAndJoin(single_step_thread_);
  single_step_thread_ = std::jthread([this, mode](std::stop_token stop) {
    RunSession session{env_, stop, single_step_held_};
    RunScript(session, mode, 0, 0);
    if (stop.stop_requested()) {
      if (auto plugin = env_.automation.Get()) single_step_held_.ReleaseAll(*plugin);
    }
  });
}

void ScriptController::SingleStep() { StartSingleStep(RunMode::Editor); }

void ScriptController::AdvancedSingleStep() { StartSingleStep(RunMode::AdvancedEditor); }

void ScriptController::StopSingleStep() {
  {
    std::lock_guard lock(threads_mutex_);
    StopAndJoin(single_step_thread_);
  }
  if (auto plugin = env_.automation.Get()) single_step_held_.ReleaseAll(*plugin);
}

void ScriptController::LoopCountClicked() {
  StopMainThread();
  env_.SetStatus("  脚本已停止");
  env_.controls.SetText("编辑框_循环秒", "");
  env_.controls.SetText("编辑框_循环次", "1");
}

void ScriptController::LoopSecondsClicked() {
  StopMainThread();
  env_.controls.SetText("编辑框_循环次", "");
  env_.controls.SetText("编辑框_循环秒", "60");
  env_.SetStatus("  脚本已停止");
}

void ScriptController::EndlessClicked() {
  env_.controls.SetText("编辑框_循环秒", "");
  env_.controls.SetText("编辑框_循环次", "");
}

void ScriptController::WaitForMainRun() {
  // Waits without holding the thread itself, so a stop from another thread still reaches it.
  {
    std::unique_lock lock(finished_mutex_);
    main_finished_.wait(lock, [this] { return !main_running_; });
  }
  std::lock_guard lock(threads_mutex_);
  if (main_thread_.joinable()) main_thread_.join();
}

bool ScriptController::MainRunActive() const { return env_.controls.Text(kStartStop).find("停止脚本(") == 0; }

}  // namespace qs
