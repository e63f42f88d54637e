#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/check_command.h"

namespace qs {

enum class RunLimit { Count, Seconds, Endless };

struct RunOptions {
  std::string script;
  RunLimit limit = RunLimit::Count;
  int count = 1;  // passes; 0 runs without end
  int seconds = 0;
  std::string data_dir;
  // As typed into the colour similarity box (an empty text too, which reads as 0 and so as 1.0);
  // not given keeps the box's default.
  std::optional<std::string> colour_similarity;
  bool dry_run = false;
  std::optional<std::uint32_t> window;  // --window
  std::string window_title;             // --window-title
  std::string display_mode = "normal";
  std::string mouse_mode = "normal";
  std::string keyboard_mode = "normal";
  std::optional<int> text_mode;  // --text-mode; see TextModeOf
  // --wait: seconds to wait for the window to appear and be shown; not given, it must be there.
  std::optional<int> wait_seconds;
};

// The text mode a run uses: the one given, else the one that types as the keyboard mode presses
// keys: 0 (key events sent to the window) for "windows", 1 (activate, then real key presses)
// for "normal" and "dx", whose keys go to the focus, where sent events would be ignored.
int TextModeOf(const RunOptions& options);

enum class CliCommand { Gui, Help, Run, Windows, Check };

struct GuiOptions {
  std::string data_dir;
};

struct CliRequest {
  CliCommand command = CliCommand::Help;
  GuiOptions gui;
  RunOptions run;
  CheckOptions check;
};

// Parses the command line; on a mistake returns nullopt and puts a readable reason in `error`.
std::optional<CliRequest> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

// A window id as decimal or 0x hexadecimal text; nullopt for anything else or 0.
std::optional<std::uint32_t> ParseWindowId(const std::string& text);

const char* UsageText();

}  // namespace qs
