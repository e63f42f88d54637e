#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "runner/held_inputs.h"
#include "runner/runner_environment.h"

namespace qs {

// Starting and stopping the main script and the single steps, as the buttons, the hotkeys and
// the loop-mode radio buttons ask. Called on the GUI thread (or the command line's main
// thread); the runs themselves go on worker threads that stop cooperatively.
class ScriptController {
 public:
  explicit ScriptController(RunnerEnvironment& env);
  ~ScriptController();
  ScriptController(const ScriptController&) = delete;
  ScriptController& operator=(const ScriptController&) = delete;

  void StartStopScript();
  void StopScript();
  void SingleStep();
  void AdvancedSingleStep();
  // Stops a single step still running and releases what the single steps left pressed.
  void StopSingleStep();

  void LoopCountClicked();
  void LoopSecondsClicked();
  void EndlessClicked();

  // Blocks until the main run's thread has ended (used by the command line).
  void WaitForMainRun();
  bool MainRunActive() const;

 private:
  bool ChecksPassForStart();
  bool WindowBound() const;
  void StopMainThread();
  void StartSingleStep(RunMode mode);
  void MainRunnerThread(std::stop_token stop);
  std::string IdleCaption() const;

  RunnerEnvironment& env_;
  mutable std::mutex threads_mutex_;
  // Separate from threads_mutex_, which is held while a stop joins the thread that signals here.
  std::mutex finished_mutex_;
  std::condition_variable main_finished_;
  bool main_running_ = false;  // guarded by finished_mutex_
  std::jthread main_thread_;
  std::jthread single_step_thread_;
  HeldInputs main_held_;
  // Single steps may hold a key from one step to the next, so what they hold outlives each thread.
  HeldInputs single_step_held_;
};

}  // namespace qs
