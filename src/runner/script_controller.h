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
//
// No call that stops a run waits for it: a stop asks the run to end and returns, and the run's
// thread ends on its own as soon as its current automation call returns, releasing what it
// held. A start pressed while the previous run is still ending is accepted at once; its thread
// first waits for the previous one, so two runs never overlap (they share the held inputs, the
// list's selection and the run flag). Only Shutdown (and the destructor) and WaitForMainRun
// wait for threads.
class ScriptController {
 public:
  explicit ScriptController(RunnerEnvironment& env);
  ~ScriptController();
  ScriptController(const ScriptController&) = delete;
  ScriptController& operator=(const ScriptController&) = delete;

  // `release_first`: the modifiers (kHotkeyCtrl, ...) of the hotkey that pressed it. A run it
  // starts waits until the user has let go of them, at most 1 s, so that the run's first click
  // or key does not arrive as Ctrl+click.
  void StartStopScript(int release_first = 0);
  void StopScript();
  void SingleStep();
  void AdvancedSingleStep();
  // Stops a single step still running and releases what the single steps left pressed.
  void StopSingleStep();

  void LoopCountClicked();
  void LoopSecondsClicked();
  void EndlessClicked();

  // Blocks until the main run's thread (and any run queued behind it) has ended; used by the
  // command line.
  void WaitForMainRun();
  bool MainRunActive() const;

  // Stops every run and waits for their threads: for the end of the program.
  void Shutdown();

 private:
  bool ChecksPassForStart();
  bool WindowBound() const;
  // Asks the main run to end; returns at once. Call with threads_mutex_ held.
  void RequestMainStop();
  void StartSingleStep(RunMode mode);
  void MainRunnerThread(std::stop_token stop, int passes, int seconds, int release_first);
  std::string IdleCaption() const;

  RunnerEnvironment& env_;
  // Guards the two thread objects. Never held while waiting for a run, except by Shutdown and
  // WaitForMainRun.
  mutable std::mutex threads_mutex_;
  std::mutex finished_mutex_;
  std::condition_variable main_finished_;
  int main_threads_ = 0;         // main-run threads not yet ended; guarded by finished_mutex_
  int single_step_threads_ = 0;  // likewise for single steps; guarded by finished_mutex_
  std::jthread main_thread_;
  std::jthread single_step_thread_;
  HeldInputs main_held_;
  // Single steps may hold a key from one step to the next, so what they hold outlives each thread.
  HeldInputs single_step_held_;
};

}  // namespace qs
