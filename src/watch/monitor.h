#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "runner/held_inputs.h"
#include "runner/runner_environment.h"
#include "watch/monitor_probe.h"

namespace qs {

// A monitor of the bound window: on a thread of its own it probes its four conditions pass
// after pass and, for each ticked condition that holds, clicks, presses a key and runs a script
// on that thread. The find-colour and find-picture monitors are this class with their probes.
//
// Its state shows in the main window's model: the start/stop button's caption (what + "开始("
// hotkey ")" while stopped, what + running word + "(" hotkey ")" while running) and the status
// line. Start and stop are called from the GUI thread (or any one thread at a time) and never
// wait for the monitor's thread: a stop asks it to end, which it does at once wherever it waits
// (the pauses, a script it runs, a search), releasing every key and button its scripts held.
// A new start first lets the previous thread end on the new thread; Shutdown (and the
// destructor) wait for it.
class Monitor {
 public:
  Monitor(RunnerEnvironment& env, std::unique_ptr<MonitorProbe> probe);
  ~Monitor();
  Monitor(const Monitor&) = delete;
  Monitor& operator=(const Monitor&) = delete;

  // The button and the hotkey: stops the monitor when the caption says it runs, starts it
  // otherwise (unless no window is bound or the probe refuses; then a message says why). A
  // hotkey gives its modifiers: the first pass waits until they are let go (WaitForModifiersUp).
  void StartStop(int release_first = 0);
  // Sets the stopped caption and status and asks the thread to end; returns at once.
  void Stop();
  // Stops (a running monitor shows it has stopped) and waits for the thread: for the end of
  // the program.
  void Shutdown();
  // True from a start until a stop, or until the monitor ended itself.
  bool Running() const { return running_.load(); }

  // Where the captions read the monitor's hotkey ("Ctrl+F11"); none: an empty text.
  void SetHotkeyText(std::function<std::string()> source);

  const std::string& Button() const { return button_; }

 private:
  void Loop(std::stop_token stop, int release_first);
  void RunPasses(RunSession& session);
  bool Ticked(int n) const;
  // Holds in `frame` what condition `n` reads, with what the ticked conditions after it read
  // when `rest_of_pass` and one capture of them all pays off; true when the frame covers them.
  bool HoldFrame(int n, bool rest_of_pass, std::optional<FrameHold>& frame) const;
  // False when the action ended the monitor.
  bool RunAction(RunSession& session, int n, const ActionPoint& point);
  // Ends the monitor from its own thread as a stop would, unless a stop or a new start came
  // first; then it writes nothing.
  void EndItself(const std::stop_token& stop);
  bool Pause(std::chrono::milliseconds duration, const std::stop_token& stop) const;
  // Logs why the monitor cannot start or go on and shows its message box.
  void Refuse(const MonitorMessage& why);
  // Call with mutex_ held.
  void ShowStopped();
  std::string CaptionLocked(const std::string& word) const;
  std::string Control(control::ConditionPart part, int n) const;

  RunnerEnvironment& env_;
  std::unique_ptr<MonitorProbe> probe_;
  const MonitorTexts& texts_;
  const std::string button_;
  // Guards the thread object, the hotkey source and the texts a stop or an end writes.
  mutable std::mutex mutex_;
  std::function<std::string()> hotkey_text_;
  std::jthread thread_;
  std::atomic<bool> running_{false};
  // What the monitor's scripts pressed and have not released; each thread releases it when it
  // is stopped, before the next thread starts.
  HeldInputs held_;
};

}  // namespace qs
