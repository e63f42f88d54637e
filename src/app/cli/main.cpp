#include <iostream>
#include <string>
#include <vector>

#include "app/cli/check_command.h"
#include "app/cli/cli_options.h"
#include "app/cli/gui_command.h"
#include "app/cli/run_command.h"
#include "app/cli/windows_command.h"
#include "automation/x11/x11_keycode_keeper.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // The keeper of lent keycodes is this same program, started again with this flag when a run
  // ends (it is no command of the user's, and is not in the usage text).
  if (!args.empty() && args[0] == qs::x11::kKeycodeKeeperFlag) {
    return qs::x11::RunKeycodeKeeper(std::vector<std::string>(args.begin() + 1, args.end()));
  }
  qs::x11::SetKeycodeKeeperProgram("/proc/self/exe");
  std::string error;
  const auto request = qs::ParseCommandLine(args, error);
  if (!request) {
    std::cerr << "qingsuo: " << error << "\n\n" << qs::UsageText();
    return 1;
  }
  if (request->command == qs::CliCommand::Help) {
    std::cout << qs::UsageText();
    return 0;
  }
  if (request->command == qs::CliCommand::Gui) return qs::GuiCommand(argv, request->gui);
  if (request->command == qs::CliCommand::Windows) return qs::ListWindowsCommand();
  if (request->command == qs::CliCommand::Check) return qs::CheckScriptCommand(request->check);
  return qs::RunScriptCommand(request->run);
}
