// The command line (a shell script, a desktop file, a scheduler may hand anything over): the
// bytes split at NUL are the arguments after the program's name. A parse either fails with a
// reason or gives a request the commands can use as it is; a window id read back from its own
// decimal and hexadecimal forms is the same id.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/cli/cli_options.h"
#include "binding/window_binding.h"

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

void CheckWindowId(const std::string& text) {
  const auto id = qs::ParseWindowId(text);
  if (!id) return;
  if (*id == 0) Fail("window id 0 accepted");
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%x", static_cast<unsigned>(*id));
  if (qs::ParseWindowId(std::to_string(*id)) != id || qs::ParseWindowId(hex) != id) {
    Fail("a window id does not read back from its own forms");
  }
}

void CheckRun(const qs::RunOptions& run) {
  if (run.script.empty()) Fail("a run without a script");
  if (!qs::IsDisplayMode(run.display_mode) || !qs::IsMouseMode(run.mouse_mode) ||
      !qs::IsKeyboardMode(run.keyboard_mode)) {
    Fail("a run with a mode the binding does not know");
  }
  if (run.count < 0 || run.seconds < 0 || (run.wait_seconds && *run.wait_seconds < 0)) Fail("a negative limit");
  if (run.text_mode && (*run.text_mode < 0 || *run.text_mode > 2)) Fail("a text mode out of range");
  if (run.window && *run.window == 0) Fail("window 0");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args;
  if (size > 0) {
    const std::string all(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    for (std::size_t nul = all.find('\0'); nul != std::string::npos; nul = all.find('\0', start)) {
      args.push_back(all.substr(start, nul - start));
      start = nul + 1;
    }
    args.push_back(all.substr(start));
  }
  for (const std::string& arg : args) CheckWindowId(arg);

  std::string error;
  const auto request = qs::ParseCommandLine(args, error);
  if (!request) {
    if (error.empty()) Fail("refused without a reason");
    return 0;
  }
  switch (request->command) {
    case qs::CliCommand::Run:
      CheckRun(request->run);
      break;
    case qs::CliCommand::Check:
      if (request->check.script.empty()) Fail("a check without a script");
      break;
    default:
      break;
  }
  return 0;
}
