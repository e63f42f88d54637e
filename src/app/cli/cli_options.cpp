#include "app/cli/cli_options.h"

#include <charconv>

namespace qs {
namespace {

bool ReadCount(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && value >= 0;
}

}  // namespace

const char* UsageText() {
  return "Usage:\n"
         "  qingsuo run SCRIPT [--count N | --seconds S | --endless] [--data-dir DIR]\n"
         "              [--colour-similarity S] --dry-run\n"
         "  qingsuo --help\n"
         "\n"
         "run      runs a script file as the main script and prints its run log as it goes.\n"
         "         SCRIPT is a path, or a bare name inside the data folder's 脚本 folder.\n"
         "  --count N     run N passes (default 1; 0 runs without end)\n"
         "  --seconds S   run for S seconds (checked before each line starts)\n"
         "  --endless     run until stopped (Ctrl+C)\n"
         "  --data-dir DIR  the folder that holds 脚本/, 图片/ and config.ini\n"
         "                (default: $QINGSUO_HOME, else the program's own folder)\n"
         "  --colour-similarity S  similarity of colour checks, 0 to 1 (default 0.8)\n"
         "  --dry-run     run against a simulated desktop instead of a real window\n"
         "\n"
         "Exit status: 0 when the run ended by its limits, 1 on a bad option or an unreadable\n"
         "script, 130 when stopped with Ctrl+C.\n";
}

std::optional<CliRequest> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  CliRequest request;
  if (args.empty() || args[0] == "--help" || args[0] == "-h") return request;
  if (args[0] != "run") {
    error = "unknown command '" + args[0] + "'";
    return std::nullopt;
  }
  request.command = CliCommand::Run;
  RunOptions& run = request.run;
  int limits = 0;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](const char* what) -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        error = arg + " needs " + what;
        return std::nullopt;
      }
      return args[++i];
    };
    if (arg == "--help" || arg == "-h") {
      request.command = CliCommand::Help;
      return request;
    } else if (arg == "--count" || arg == "--seconds") {
      auto text = value("a whole number of 0 or more");
      if (!text) return std::nullopt;
      int number = 0;
      if (!ReadCount(*text, number)) {
        error = arg + " needs a whole number of 0 or more, not '" + *text + "'";
        return std::nullopt;
      }
      (arg == "--count" ? run.count : run.seconds) = number;
      run.limit = arg == "--count" ? RunLimit::Count : RunLimit::Seconds;
      ++limits;
    } else if (arg == "--endless") {
      run.limit = RunLimit::Endless;
      ++limits;
    } else if (arg == "--data-dir") {
      auto text = value("a folder");
      if (!text) return std::nullopt;
      run.data_dir = *text;
    } else if (arg == "--colour-similarity") {
      auto text = value("a number from 0 to 1");
      if (!text) return std::nullopt;
      run.colour_similarity = *text;
    } else if (arg == "--dry-run") {
      run.dry_run = true;
    } else if (!arg.empty() && arg[0] == '-') {
      error = "unknown option '" + arg + "'";
      return std::nullopt;
    } else if (run.script.empty()) {
      run.script = arg;
    } else {
      error = "only one script can be run at a time ('" + arg + "')";
      return std::nullopt;
    }
  }
  if (limits > 1) {
    error = "--count, --seconds and --endless exclude each other";
    return std::nullopt;
  }
  if (run.script.empty()) {
    error = "run needs a script file";
    return std::nullopt;
  }
  return request;
}

}  // namespace qs
