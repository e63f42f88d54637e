#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qs {

enum class RunLimit { Count, Seconds, Endless };

struct RunOptions {
  std::string script;
  RunLimit limit = RunLimit::Count;
  int count = 1;  // passes; 0 runs without end
  int seconds = 0;
  std::string data_dir;
  std::string colour_similarity;  // as typed into the colour similarity box; empty keeps its default
  bool dry_run = false;
};

enum class CliCommand { Help, Run };

struct CliRequest {
  CliCommand command = CliCommand::Help;
  RunOptions run;
};

// Parses the command line; on a mistake returns nullopt and puts a readable reason in `error`.
std::optional<CliRequest> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

const char* UsageText();

}  // namespace qs
