#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "script/script_file.h"

namespace qs {

struct CheckOptions {
  std::string script;
  std::string data_dir;
};

// `qingsuo check`: lists what a run of the script would stumble on, one line per finding, on
// standard output. 0 when there is nothing to say, 1 otherwise (an unreadable script included).
int CheckScriptCommand(const CheckOptions& options);

// Writes each finding about `rows` to `out` as `prefix` + "line N: ...", looking sub-scripts and
// pictures up in the data folder; returns how many there were.
std::size_t PrintScriptWarnings(const std::vector<ScriptRow>& rows, const std::filesystem::path& data,
                                std::ostream& out, const std::string& prefix = "");

}  // namespace qs
