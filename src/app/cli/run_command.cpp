#include "app/cli/run_command.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/cli/cli_messages.h"
#include "app/cli/interrupt_watch.h"
#include "automation/sim/simulated_desktop.h"
#include "core/main_window_controls.h"
#include "runner/alsa/alsa_sound_player.h"
#include "runner/runner_environment.h"
#include "runner/script_controller.h"
#include "script/script_file.h"
#include "watch/watch_steps.h"

namespace qs {
namespace {

namespace fs = std::filesystem;

fs::path ProgramFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() : exe.parent_path();
}

fs::path DataFolder(const RunOptions& options) {
  if (!options.data_dir.empty()) return options.data_dir;
  if (const char* home = std::getenv("QINGSUO_HOME"); home != nullptr && *home != '\0') return home;
  return ProgramFolder();
}

// A path as given; a bare name that is not there is looked up in the scripts folder.
fs::path ScriptPath(const std::string& script, const fs::path& data) {
  const fs::path given(script);
  if (!fs::exists(given) && !given.has_parent_path()) return data / "脚本" / given;
  return given;
}

// The loop mode the options name, set as the user would set the radio buttons.
void ChooseLoopMode(ControlModel& controls, const RunOptions& options) {
  switch (options.limit) {
    case RunLimit::Count:
      controls.SetChecked("单选框_循环次", true);
      controls.SetText("编辑框_循环次", std::to_string(options.count));
      break;
    case RunLimit::Seconds:
      controls.SetChecked("单选框_循环秒", true);
      controls.SetText("编辑框_循环秒", std::to_string(options.seconds));
      break;
    case RunLimit::Endless:
      controls.SetChecked("单选框_无限循环", true);
      break;
  }
}

}  // namespace

int RunScriptCommand(const RunOptions& options) {
  if (!options.dry_run) {
    std::cerr << "qingsuo: only --dry-run (the simulated desktop) can run scripts in this version\n";
    return 1;
  }
  const fs::path data = DataFolder(options);
  const fs::path path = ScriptPath(options.script, data);
  auto rows = ReadScriptFile(path, ScriptOpenMode::ReadOnly);
  if (!rows) {
    std::cerr << "qingsuo: cannot open the script file " << path.string() << "\n";
    return 1;
  }

  InterruptWatch interrupts;  // first, before any thread starts
  ControlModel controls("主窗口", MainWindowControls());
  auto desktop = std::make_shared<SimulatedDesktop>();
  const WindowHandle window = desktop->AddWindow("模拟窗口", {100, 100, 800, 600});
  AlsaSoundPlayer sound;
  StderrMessages messages;
  RunnerEnvironment env(controls, *desktop, sound, messages, data);
  RegisterWatchSteps(env.steps);
  if (!options.colour_similarity.empty()) controls.SetText("编辑框_找色相似度", options.colour_similarity);
  env.log.Open();  // the command line's log is always open
  env.log.Subscribe([](const std::string& line) {
    std::cout << line.substr(0, line.size() - 2) << std::endl;  // without its CR LF
  });

  auto plugin = desktop->CreateAutomation();
  plugin->BindWindow(window, "normal", "normal", "normal", 0);
  env.automation.Set(plugin);
  env.bound_window.store(window);
  controls.SetEnabled("按钮_绑定", false);
  controls.SetText("标签_窗口句柄", std::to_string(window));

  env.lists.main.SetRows(std::move(*rows));
  ChooseLoopMode(controls, options);

  ScriptController controller(env);
  controller.StartStopScript();
  if (messages.AnyShown()) return 1;
  interrupts.OnInterrupt([&controller] { controller.StopScript(); });
  controller.WaitForMainRun();
  interrupts.OnInterrupt(nullptr);
  return interrupts.Interrupted() ? 130 : 0;
}

}  // namespace qs
