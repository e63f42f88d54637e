#include <iostream>
#include <string>
#include <vector>

#include "app/cli/check_command.h"
#include "app/cli/cli_options.h"
#include "app/cli/gui_command.h"
#include "app/cli/run_command.h"
#include "app/cli/windows_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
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
