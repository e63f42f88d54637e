#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "automation/sim/simulated_desktop.h"
#include "core/control_names.h"
#include "core/interruption.h"
#include "core/main_window_controls.h"
#include "runner/run_script.h"
#include "runner/runner_environment.h"
#include "runner/script_controller.h"
#include "support/sim_input_printer.h"
#include "support/temp_dir.h"

namespace qs::test {

class CountingSound : public SoundPlayer {
 public:
  void Play(const std::vector<std::uint8_t>& wave) override {
    last_size = wave.size();
    ++plays;
  }
  std::atomic<int> plays{0};
  std::atomic<std::size_t> last_size{0};
};

class RecordingMessages : public MessageBoxPort {
 public:
  void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override {
    std::lock_guard lock(mutex);
    shown.push_back({text, caption, icon, InterruptionRequested()});
  }
  struct Shown {
    std::string text;
    std::string caption;
    MessageIcon icon;
    // Asked for by a worker already stopped: the program's boxes close at once then, unseen.
    bool cut_short = false;
  };
  std::mutex mutex;
  std::vector<Shown> shown;
};

// A program's worth of runner state over a simulated desktop with one bound window at
// (100, 100), and a data folder of its own. The log is open and stamps every line "T".
class RunnerTest : public ::testing::Test {
 protected:
  RunnerTest();

  // Messages logged so far, without time stamps and line ends.
  std::vector<std::string> LogMessages() const;
  std::string LastLogMessage() const;  // "" while nothing is logged
  std::vector<SimInput> Inputs() const { return desktop->Inputs(); }
  // Fills the main list (rows numbered 1, 2, 3 ...).
  void SetMainScript(const std::vector<std::string>& lines) { env.lists.main.SetLines(lines); }
  void WriteScript(const std::string& name, const std::vector<std::string>& lines);
  // Runs `mode` on this thread with a session that is never stopped.
  void Run(RunMode mode, int passes, double seconds = 0);
  std::string Status() const { return controls.Text(control::标签_状态); }
  // Texts typed through SendString/SendString2, in order.
  std::vector<std::string> TypedTexts() const;

  TempDir data;
  ControlModel controls{"主窗口", MainWindowControls()};
  std::shared_ptr<SimulatedDesktop> desktop = std::make_shared<SimulatedDesktop>();
  WindowHandle window = 0;
  CountingSound sound;
  RecordingMessages messages;
  RunnerEnvironment env;
  HeldInputs held;
};

}  // namespace qs::test
