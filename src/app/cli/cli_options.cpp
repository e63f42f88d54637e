/*
 * Turns the argument list into a CliRequest, or into nullopt with a reason in `error`.
 * ParseCommandLine chooses the command from the first argument, hands `check` to ParseCheck and
 * reads the options of `run` itself in one pass, so they may come in any order. Rules that span
 * several options, such as naming exactly one target, wait until that pass is over and the fields
 * have their final values. TextModeOf derives the text mode from the keyboard mode when none was
 * given, so it too gives a settled answer only after the pass.
 */
#include "app/cli/cli_options.h"

#include <charconv>
#include <functional>
#include <map>

#include "binding/window_binding.h"

namespace qs {
namespace {

// Accepts the text only if all of it is one number that fits an int: "5x" stops before the end,
// while an empty text or an overflowing number sets `ec`. "-1" does parse and is refused by the
// last test, so `value` may have changed even when the result is false.
bool ReadCount(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && value >= 0;
}

// check SCRIPT [--data-dir DIR]
std::optional<CliRequest> ParseCheck(const std::vector<std::string>& args, std::string& error) {
  CliRequest request;
  request.command = CliCommand::Check;
  // Starts at 1 because args[0] is the command name itself.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--data-dir") {
      if (i + 1 >= args.size()) {
        error = "--data-dir needs a folder";
        return std::nullopt;
      }
      // Stepping `i` here keeps the folder from being read as the script on the next turn. The
      // folder is taken as it stands, even if it begins with a dash, and a repeated option
      // replaces the earlier folder.
      request.check.data_dir = args[++i];
    } else if (!arg.empty() && arg[0] == '-') {
      error = "check: unknown option '" + arg + "'";
      return std::nullopt;
    } else if (request.check.script.empty()) {
      // An empty argument lands here too and leaves the script empty, so a later argument can
      // still fill it; with none, the check after the loop reports the missing script.
      request.check.script = arg;
    } else {
      error = "only one script can be checked at a time ('" + arg + "')";
      return std::nullopt;
    }
  }
  if (request.check.script.empty()) {
    error = "check needs a script file";
    return std::nullopt;
  }
  return request;
}

}  // namespace

// The prefix is skipped by hand because from_chars does not accept "0x" in base 16: "0x1a" is read
// from the '1' and gives 26. A bare "0x" is too short to count as hexadecimal, so it is read as
// decimal, stops at the 'x' and is refused. Numbers above 4294967295 fail as out of range.
std::optional<std::uint32_t> ParseWindowId(const std::string& text) {
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const char* begin = text.data() + (hex ? 2 : 0);
  const char* end = text.data() + text.size();
  std::uint32_t id = 0;
  auto [ptr, ec] = std::from_chars(begin, end, id, hex ? 16 : 10);
  if (begin == end || ec != std::errc() || ptr != end || id == 0) return std::nullopt;
  return id;
}

int TextModeOf(const RunOptions& options) {
  // Tests whether a mode was given, not its value, so an explicit 0 is kept as well.
  if (options.text_mode) return *options.text_mode;
  return options.keyboard_mode == "windows" ? 0 : 1;
}

// The pieces join into one string literal, so the pointer stays valid for the whole program. The
// defaults and mode names in the text are written out by hand: a change to RunOptions or to the
// table of modes in ParseCommandLine has to be repeated here.
const char* UsageText() {
  return "Usage:\n"
         "  qingsuo run SCRIPT (--window ID | --window-title TEXT | --dry-run)\n"
         "              [--display MODE] [--mouse MODE] [--keyboard MODE] [--text-mode 0|1|2]\n"
         "              [--count N | --seconds S | --endless] [--wait SECONDS]\n"
         "              [--colour-similarity S] [--data-dir DIR]\n"
         "  qingsuo check SCRIPT [--data-dir DIR]\n"
         "  qingsuo windows\n"
         "  qingsuo --help\n"
         "  qingsuo [--data-dir DIR]\n"
         "\n"
         "Without a command the program opens its main window on $DISPLAY.\n"
         "\n"
         "run      binds a window as the bind button does and runs a script file against it as the\n"
         "         main script, printing the run log as it goes. SCRIPT is a path, or a bare name\n"
         "         inside the data folder's 脚本 folder.\n"
         "  --window ID          the window to bind, decimal or 0x hexadecimal (see `qingsuo windows`)\n"
         "  --window-title TEXT  the top-level window with exactly this title\n"
         "  --dry-run            run against a simulated desktop instead of a real window\n"
         "  --display MODE       how pixels are read:\n"
         "                         normal    what the screen shows at the window's place (default)\n"
         "                         gdi, gdi2, dx, dx3, dx2\n"
         "                                   the window's own contents, covered or off the screen\n"
         "  --mouse MODE         how the pointer moves and clicks:\n"
         "                         normal    the real pointer moves and clicks (default)\n"
         "                         windows   events sent to the part of the window under the point;\n"
         "                                   the pointer and the focus stay where they are\n"
         "                         windows2  events sent to the window itself\n"
         "                         windows3  as windows, with a move before each button\n"
         "                         dx        the window is activated at each move, then as normal\n"
         "                         dx2       as dx, and activated before each button too\n"
         "                       With normal, dx and dx2 a point off the screen is neither moved to\n"
         "                       nor clicked: the run log says 鼠标点不在屏幕上:x,y\n"
         "  --keyboard MODE      how keys are pressed:\n"
         "                         normal    real key presses, to the window with the focus (default)\n"
         "                         windows   key events sent to the window; the focus stays\n"
         "                         dx        the window is activated, then real key presses\n"
         "  --text-mode N        how text lines are typed:\n"
         "                         0         key events sent to the bound window; the focus stays\n"
         "                         1         the bound window is activated, then real key presses\n"
         "                         2         real key presses into the window under the pointer\n"
         "                       default: 0 with --keyboard windows, else 1, so that text arrives\n"
         "                       the way keys do (many programs ignore sent key events)\n"
         "  --wait SECONDS       with --window or --window-title: wait up to SECONDS for the window\n"
         "                       to appear and be shown before binding (default: it must be there)\n"
         "  --count N            run N passes (default 1; 0 runs without end)\n"
         "  --seconds S          run for S seconds (checked before each line starts)\n"
         "  --endless            run until stopped (Ctrl+C)\n"
         "  --colour-similarity S  similarity of colour checks, 0 to 1 (default 0.8); read as the\n"
         "                       similarity box reads it: empty or 0 means exact (1.0)\n"
         "  --data-dir DIR       the folder that holds 脚本/, 图片/ and config.ini\n"
         "                       (default: $QINGSUO_HOME, else the program's own folder)\n"
         "check    lists the lines of a script that a run would stumble on: lines of no known kind\n"
         "         (the run stalls there), malformed operands, jumps to lines that do not exist,\n"
         "         sub-scripts and pictures missing from 脚本/ and 图片/, numbers that read as 0.\n"
         "         Exit status 0 when there is nothing to say, 1 otherwise. `run` prints the same\n"
         "         findings on standard error before it starts.\n"
         "windows  lists the top-level windows of the display: id, geometry and title.\n"
         "\n"
         "Exit status: 0 when the run ended by its limits, 1 on a bad option, an unreadable script,\n"
         "a missing window (or one that --wait waited for in vain), an unreachable display or a\n"
         "display connection lost mid-run; 130 when stopped with Ctrl+C (SIGINT), also while waiting,\n"
         "143 with SIGTERM, 129 with SIGHUP. Before it ends (unless it is killed), the program\n"
         "releases every key and mouse button that the script still holds.\n";
}

std::optional<CliRequest> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  CliRequest request;
  if (args.empty() || args[0] == "--data-dir") {  // no command: the program's windows
    request.command = CliCommand::Gui;
    if (args.empty()) return request;
    // The folder must be the last argument in this form, so a command cannot follow it:
    // `--data-dir d run` fails with "unknown option 'run'".
    if (args.size() != 2) {
      error = args.size() == 1 ? "--data-dir needs a folder" : "unknown option '" + args[2] + "'";
      return std::nullopt;
    }
    request.gui.data_dir = args[1];
    return request;
  }
  // The request is returned untouched, since its command starts out as Help.
  if (args[0] == "--help" || args[0] == "-h") return request;
  if (args[0] == "windows") {
    if (args.size() > 1) {
      error = "windows takes no options";
      return std::nullopt;
    }
    request.command = CliCommand::Windows;
    return request;
  }
  if (args[0] == "check") return ParseCheck(args, error);
  if (args[0] != "run") {
    error = "unknown command '" + args[0] + "'";
    return std::nullopt;
  }
  request.command = CliCommand::Run;
  RunOptions& run = request.run;
  // Counts the limit options as they appear, not their kinds, so `--count 2 --count 3` also makes
  // 2 and is refused after the loop.
  int limits = 0;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument as the option's value and moves the loop past it. `arg` refers to
    // the element, not to the index, so it still names the option in later messages. A value may
    // begin with a dash: `--window-title --help` looks for a window titled "--help".
    auto value = [&](const char* what) -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        error = arg + " needs " + what;
        return std::nullopt;
      }
      return args[++i];
    };
    // Mode options: the option, its field and the texts it accepts.
    struct ModeOption {
      std::string* field;
      std::function<bool(const std::string&)> valid;
      const char* texts;
    };
    // The field pointers lead into this call's own `request`, so a match writes straight into the
    // result. The list of accepted texts serves both messages, the one for a missing value and the
    // one for a wrong value; it must agree with what the `valid` function accepts.
    const std::map<std::string, ModeOption> modes{
        {"--display", {&run.display_mode, IsDisplayMode, "normal, gdi, gdi2, dx, dx3 or dx2"}},
        {"--mouse", {&run.mouse_mode, IsMouseMode, "normal, windows, windows2, windows3, dx or dx2"}},
        {"--keyboard", {&run.keyboard_mode, IsKeyboardMode, "normal, windows or dx"}},
    };
    // Help wins over whatever follows it and over the checks after the loop, but a mistake before
    // it has already ended the parse.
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
    } else if (auto mode = modes.find(arg); mode != modes.end()) {
      auto text = value(mode->second.texts);
      if (!text) return std::nullopt;
      if (!mode->second.valid(*text)) {
        error = arg + " takes " + mode->second.texts + ", not '" + *text + "'";
        return std::nullopt;
      }
      *mode->second.field = *text;
    } else if (arg == "--text-mode") {
      auto text = value("0, 1 or 2");
      if (!text) return std::nullopt;
      if (*text != "0" && *text != "1" && *text != "2") {
        error = "--text-mode takes 0, 1 or 2, not '" + *text + "'";
        return std::nullopt;
      }
      // The test above leaves just one of three digits, so the subtraction gives the number: '2' -
      // '0' is 2.
      run.text_mode = (*text)[0] - '0';
    } else if (arg == "--wait") {
      auto text = value("a whole number of seconds");
      if (!text) return std::nullopt;
      int seconds = 0;
      if (!ReadCount(*text, seconds)) {
        error = "--wait needs a whole number of seconds, 0 or more, not '" + *text + "'";
        return std::nullopt;
      }
      // A wait of 0 is still stored as given: the window is then looked for once, but it must be
      // shown, which is not asked without the option.
      run.wait_seconds = seconds;
    } else if (arg == "--window") {
      auto text = value("a window id");
      if (!text) return std::nullopt;
      run.window = ParseWindowId(*text);
      if (!run.window) {
        error = "--window needs a window id, decimal or 0x hexadecimal, not '" + *text + "'";
        return std::nullopt;
      }
    } else if (arg == "--window-title") {
      auto text = value("a window title");
      if (!text) return std::nullopt;
      // An empty title is the same as no title: the target count below does not include it.
      run.window_title = *text;
    } else if (arg == "--data-dir") {
      auto text = value("a folder");
      if (!text) return std::nullopt;
      run.data_dir = *text;
    } else if (arg == "--colour-similarity") {
      auto text = value("a number from 0 to 1");
      if (!text) return std::nullopt;
      // The text is kept as typed and no range is checked here; RunScriptCommand puts it into the
      // similarity box.
      run.colour_similarity = *text;
    } else if (arg == "--dry-run") {
      run.dry_run = true;
    } else if (!arg.empty() && arg[0] == '-') {
      // A lone "-" is refused here as well, so it cannot stand for standard input.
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
  // Adds 1 for each kind of target, so `--window 5 --dry-run` makes 2 and no target makes 0, and
  // both are refused. Repeating `--window` still counts once, with the last id in force.
  const int targets = (run.window ? 1 : 0) + (run.window_title.empty() ? 0 : 1) + (run.dry_run ? 1 : 0);
  if (targets != 1) {
    error = "run needs exactly one of --window ID, --window-title TEXT and --dry-run";
    return std::nullopt;
  }
  // Asks about the resolved mode, not the raw option, so an omitted `--text-mode` is judged by the
  // mode the run will use.
  if (TextModeNeedsForegroundInput(TextModeOf(run)) && (run.mouse_mode != "normal" || run.keyboard_mode != "normal")) {
    error =
        "--text-mode 2 types with real key presses into the active window: it needs --mouse normal and "
        "--keyboard normal";
    return std::nullopt;
  }
  // Tests that the option was given, so even `--wait 0` is refused with a dry run.
  if (run.wait_seconds && run.dry_run) {
    error = "--wait waits for a window named by --window or --window-title, not for --dry-run";
    return std::nullopt;
  }
  return request;
}

}  // namespace qs
