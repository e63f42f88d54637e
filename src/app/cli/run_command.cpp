#include "app/cli/run_command.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "app/cli/check_command.h"
#include "app/cli/cli_messages.h"
#include "app/cli/data_folder.h"
#include "app/cli/desktop_connection.h"
#include "app/cli/interrupt_watch.h"
#include "binding/window_binding.h"
#include "binding/window_watch.h"
#include "core/main_window_controls.h"
#include "runner/alsa/alsa_sound_player.h"
#include "runner/runner_environment.h"
#include "runner/script_controller.h"
#include "script/script_file.h"
#include "watch/watch_steps.h"

namespace qs {
namespace {

namespace fs = std::filesystem;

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

int IndexOf(const std::vector<std::string>& texts, const std::string& text) {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (texts[i] == text) return static_cast<int>(i);
  }
  return 0;
}

// The mode drop-downs as the user would have set them for these options.
void ChooseModes(ControlModel& controls, const RunOptions& options) {
  controls.SetSelectedIndex("组合框_色图模式", IndexOf(DisplayModeTexts(), options.display_mode));
  controls.SetSelectedIndex("组合框_鼠标模式", IndexOf(MouseModeTexts(), options.mouse_mode));
  controls.SetSelectedIndex("组合框_键盘模式", IndexOf(KeyboardModeTexts(), options.keyboard_mode));
  controls.SetSelectedIndex("组合框_文本模式", options.text_mode);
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
  auto desktop = ConnectDesktop(options, error);
  if (!desktop) {
    std::cerr << "qingsuo: " << error << "\n";
    return 1;
  }

  ControlModel controls("主窗口", MainWindowControls());
  AlsaSoundPlayer sound;
  StderrMessages messages;
  RunnerEnvironment env(controls, *desktop->platform, sound, messages, data);
  RegisterWatchSteps(env.steps);
  if (options.colour_similarity) controls.SetText("编辑框_找色相似度", *options.colour_similarity);
  env.log.Open();  // the command line's log is always open
  env.log.Subscribe([](const std::string& line) {
    std::cout << line.substr(0, line.size() - 2) << std::endl;  // without its CR LF
  });

  ChooseModes(controls, options);
  auto plugin = desktop->platform->CreateAutomation();
  const WindowHandle window = desktop->window;
  BindTarget(*plugin, window, ModesFromControls(controls), desktop->platform->ScreenSize().width,
             [](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); });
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

  // The watch of the bound window: a window that goes away ends the run.
  std::atomic<bool> window_gone{false};
  WindowWatch watch(desktop->platform->CreateAutomation(), window, [&] {
    window_gone.store(true);
    messages.ShowMessage("游戏窗口不存在!", "青梭提示", MessageIcon::None);
    controller.StopScript();
  });
  controller.WaitForMainRun();
  watch.Stop();
  interrupts.OnInterrupt(nullptr);
  plugin->UnBindWindow();
  // The platform, destroyed on return, releases every key and button still held (a run that
  // ends by its limits leaves them held, as a run in the window does).
  if (window_gone.load()) return 1;
  return interrupts.Interrupted() ? interrupts.ExitStatus() : 0;
}

}  // namespace qs
