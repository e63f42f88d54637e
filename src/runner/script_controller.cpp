#include "runner/script_controller.h"

#include "core/control_names.h"
#include "core/number_text.h"
#include "runner/modifier_release.h"
#include "runner/run_script.h"

namespace qs {
namespace {

const char* const kStartStop = control::按钮_脚本开始停止;
const char* const kCaption = "青梭提示!";

// Waits for a worker that was asked to stop; a thread never joins itself (a run may end the
// program's runs from its own thread).
void Join(std::jthread& thread) {
  if (!thread.joinable()) return;
  if (thread.get_id() == std::this_thread::get_id()) {
    thread.detach();
  } else {
    thread.join();
  }
}

}  // namespace

ScriptController::ScriptController(RunnerEnvironment& env) : env_(env) {}

ScriptController::~ScriptController() { Shutdown(); }

void ScriptController::Shutdown() {
  std::lock_guard lock(threads_mutex_);
  main_thread_.request_stop();
  single_step_thread_.request_stop();
  Join(main_thread_);
  Join(single_step_thread_);
}

std::string ScriptController::IdleCaption() const { return "执行脚本(" + env_.ScriptHotkeyText() + ")"; }

bool ScriptController::WindowBound() const { return env_.WindowBound(); }

bool ScriptController::ChecksPassForStart() {
  const ControlModel& c = env_.controls;
  if (!c.Checked(control::单选框_循环次) && !c.Checked(control::单选框_循环秒) &&
      !c.Checked(control::单选框_无限循环)) {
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

void ScriptController::StartStopScript(int release_first) {
  if (env_.controls.Text(kStartStop).find("执行脚本") == std::string::npos) {
    StopScript();  // a run is going on: this press stops it
    return;
  }
  if (!ChecksPassForStart()) return;

  std::lock_guard lock(threads_mutex_);
  // A run that ended by its limits may still be finishing, and one that was stopped may still
  // be inside its last automation call: ask it to end before the new texts go up, so it writes
  // none of its own over them.
  RequestMainStop();
  env_.controls.SetText(kStartStop, "停止脚本(" + env_.ScriptHotkeyText() + ")");
  env_.run_flag.Store(1);
  env_.controls.SetColour(control::标签_状态, 0x000000);
  ScriptList& list = env_.lists.main;
  // A finished run starts again from the top; any other selected row is where the run starts.
  if (list.SelectedRow() == list.RowCount() - 1) list.Select(0);
  const ControlModel& c = env_.controls;
  const int passes = c.Checked(control::单选框_循环次) ? ReadTruncatedInt(c.Text(control::编辑框_循环次)) : 0;
  const int seconds = c.Checked(control::单选框_循环秒) ? ReadTruncatedInt(c.Text(control::编辑框_循环秒)) : 0;

  {
    std::lock_guard finished_lock(finished_mutex_);
    ++main_threads_;
  }
  main_thread_ = std::jthread(
      [this, previous = std::move(main_thread_), passes, seconds, release_first](std::stop_token stop) mutable {
        // The previous run ends within the stop latency; it releases what it held first.
        if (previous.joinable()) previous.join();
        if (!stop.stop_requested()) MainRunnerThread(stop, passes, seconds, release_first);
        {
          std::lock_guard finished_lock(finished_mutex_);
          --main_threads_;
        }
        main_finished_.notify_all();
      });
}

void ScriptController::MainRunnerThread(std::stop_token stop, int passes, int seconds, int release_first) {
  if (!WaitForModifiersUp(env_.platform, env_.log, stop, release_first)) return;
  RunSession session{env_, stop, main_held_};
  RunTopLevel(session, RunMode::Main, passes, seconds);
}

void ScriptController::RequestMainStop() {
  // Under the end-texts lock, so a run either wrote its end texts before this or writes none.
  std::lock_guard gate(env_.end_texts_mutex);
  main_thread_.request_stop();
}

void ScriptController::StopScript() {
  {
    std::lock_guard lock(threads_mutex_);
    std::lock_guard gate(env_.end_texts_mutex);
    env_.controls.SetText(kStartStop, IdleCaption());
    env_.SetStatus("  脚本已停止");
    main_thread_.request_stop();
  }
  // After the request, so a run that sees the flag cleared also sees that it was stopped.
  env_.run_flag.Store(0);
}

void ScriptController::StartSingleStep(RunMode mode) {
  if (!WindowBound()) {
    env_.messages.ShowMessage("你没有绑定窗口,请先绑定游戏窗口", kCaption, MessageIcon::None);
    return;
  }
  std::lock_guard lock(threads_mutex_);
  // A single step still running is stopped (it releases what the single steps hold); one that
  // has ended leaves a held key for the next step.
  single_step_thread_.request_stop();
  {
    std::lock_guard finished_lock(finished_mutex_);
    ++single_step_threads_;
  }
  single_step_thread_ =
      std::jthread([this, mode, previous = std::move(single_step_thread_)](std::stop_token stop) mutable {
        if (previous.joinable()) previous.join();
        if (!stop.stop_requested()) {
          RunSession session{env_, stop, single_step_held_};
          RunScript(session, mode, 0, 0);
        }
        bool release = false;
        {
          // Decided under the lock StopSingleStep takes, so exactly one of the two releases.
          std::lock_guard finished_lock(finished_mutex_);
          --single_step_threads_;
          release = stop.stop_requested();
        }
        if (release) {
          if (auto plugin = env_.automation.Get()) single_step_held_.ReleaseAll(*plugin);
        }
      });
}

void ScriptController::SingleStep() { StartSingleStep(RunMode::Editor); }

void ScriptController::AdvancedSingleStep() { StartSingleStep(RunMode::AdvancedEditor); }

void ScriptController::StopSingleStep() {
  bool release = false;
  {
    std::lock_guard lock(threads_mutex_);
    std::lock_guard finished_lock(finished_mutex_);
    single_step_thread_.request_stop();
    // A single step still running releases on its own thread when it ends; with none running,
    // what the last steps left held is released here.
    release = single_step_threads_ == 0;
  }
  if (release) {
    if (auto plugin = env_.automation.Get()) single_step_held_.ReleaseAll(*plugin);
  }
}

void ScriptController::LoopCountClicked() {
  {
    std::lock_guard lock(threads_mutex_);
    RequestMainStop();
  }
  env_.SetStatus("  脚本已停止");
  env_.controls.SetText(control::编辑框_循环秒, "");
  env_.controls.SetText(control::编辑框_循环次, "1");
}

void ScriptController::LoopSecondsClicked() {
  {
    std::lock_guard lock(threads_mutex_);
    RequestMainStop();
  }
  env_.controls.SetText(control::编辑框_循环次, "");
  env_.controls.SetText(control::编辑框_循环秒, "60");
  env_.SetStatus("  脚本已停止");
}

void ScriptController::EndlessClicked() {
  env_.controls.SetText(control::编辑框_循环秒, "");
  env_.controls.SetText(control::编辑框_循环次, "");
}

void ScriptController::WaitForMainRun() {
  // Waits without holding the thread itself, so a stop from another thread still reaches it.
  {
    std::unique_lock lock(finished_mutex_);
    main_finished_.wait(lock, [this] { return main_threads_ == 0; });
  }
  std::lock_guard lock(threads_mutex_);
  Join(main_thread_);
}

bool ScriptController::MainRunActive() const { return env_.controls.Text(kStartStop).find("停止脚本(") == 0; }

}  // namespace qs
