#include "app/cli/run_command.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string_view>
#include <thread>

#include "app/cli/check_command.h"
#include "app/cli/cli_messages.h"
#include "app/cli/desktop_connection.h"
#include "app/cli/interrupt_watch.h"
#include "app/program/data_folder.h"
#include "app/program/program.h"
#include "binding/window_binding.h"
#include "core/control_names.h"
#include "runner/alsa/alsa_sound_player.h"
#include "runner/batched_output.h"
#include "runner/script_controller.h"
#include "script/script_file.h"

namespace qs {
namespace {

namespace fs = std::filesystem;

// The loop mode the options name, set as the user would set the radio buttons.
void ChooseLoopMode(ControlModel& controls, const RunOptions& options) {
  switch (options.limit) {
    case RunLimit::Count:
      controls.SetChecked(control::单选框_循环次, true);
      controls.SetText(control::编辑框_循环次, std::to_string(options.count));
      break;
    case RunLimit::Seconds:
      controls.SetChecked(control::单选框_循环秒, true);
      controls.SetText(control::编辑框_循环秒, std::to_string(options.seconds));
      break;
    case RunLimit::Endless:
      controls.SetChecked(control::单选框_无限循环, true);
      break;
  }
}

int IndexOf(const std::vector<std::string>& texts, const std::string& text) {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (texts[i] == text) return static_cast<int>(i);
  }
  return 0;
}

// The mode drop-downs as the user would have set them for these options.
void ChooseModes(ControlModel& controls, const RunOptions& options) {
  controls.SetSelectedIndex(control::组合框_色图模式, IndexOf(DisplayModeTexts(), options.display_mode));
  controls.SetSelectedIndex(control::组合框_鼠标模式, IndexOf(MouseModeTexts(), options.mouse_mode));
  controls.SetSelectedIndex(control::组合框_键盘模式, IndexOf(KeyboardModeTexts(), options.keyboard_mode));
  controls.SetSelectedIndex(control::组合框_文本模式, TextModeOf(options));
}

}  // namespace

int RunScriptCommand(const RunOptions& options) {
  InterruptWatch interrupts;  // first, before any thread starts
  const fs::path data = DataFolder(options.data_dir);
  const fs::path path = ScriptPathFor(options.script, data);
  auto rows = ReadScriptFile(path, ScriptOpenMode::ReadOnly);
  if (!rows) {
    std::cerr << "qingsuo: cannot open the script file " << path.string() << "\n";
    return 1;
  }
  PrintScriptWarnings(*rows, data, std::cerr, "qingsuo: warning: ");  // the run itself is unchanged
  std::string error;
  auto desktop = ConnectDesktop(options, error, [&interrupts] { return interrupts.Interrupted(); });
  if (!desktop) {
    if (interrupts.Interrupted()) return interrupts.ExitStatus();  // stopped while waiting for the window
    std::cerr << "qingsuo: " << error << "\n";
    return 1;
  }

  // The run log's lines go out in batches: one write per batch, not per line (see BatchedOutput
  // for how soon a line shows). It outlives the program, whose log feeds it.
  BatchedOutput output([](std::string_view text) {
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    std::cout.flush();
  });
  AlsaSoundPlayer sound;
  StderrMessages messages([&output] { output.Flush(); });
  Program program(*desktop->platform, sound, messages, data);
  ControlModel& controls = program.Controls();
  RunnerEnvironment& env = program.Env();
  if (options.colour_similarity) controls.SetText(control::编辑框_找色相似度, *options.colour_similarity);
  env.log.Open();  // the command line's log is always open
  env.log.Subscribe([&output](const std::string& line) {
    // A line ends with CR LF; a terminal line ends with LF alone.
    std::string_view text(line);
    if (text.ends_with("\r\n")) text.remove_suffix(2);
    output.AppendLine(text);
  });
  env.log.SubscribeFlush([&output] { output.Flush(); });

  ChooseModes(controls, options);
  // A window that goes away ends the run: the watch stops everything and says so.
  std::atomic<bool> window_gone{false};
  program.OnWindowGone([&window_gone] { window_gone.store(true); });
  program.BindWindow(desktop->window);

  env.lists.main.SetRows(std::move(*rows));
  ChooseLoopMode(controls, options);

  ScriptController& controller = program.Scripts();
  controller.StartStopScript();
  if (messages.AnyShown()) return 1;
  interrupts.OnInterrupt([&controller, &output] {
    controller.StopScript();
    output.Flush();  // what the run logged so far shows at once, while the run ends
  });
  controller.WaitForMainRun();
  interrupts.OnInterrupt(nullptr);
  output.Flush();
  program.Unbind();
  // The platform, destroyed after the program, releases every key and button still held (a
  // run that ends by its limits leaves them held, as a run in the window does).
  if (window_gone.load()) return 1;
  return interrupts.Interrupted() ? interrupts.ExitStatus() : 0;
}

}  // namespace qs
