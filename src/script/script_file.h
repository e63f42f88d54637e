#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qs {

// A row of a script list: column 0, the line's number in its file, and column 1, the line.
struct ScriptRow {
  std::string number;
  std::string text;
};

enum class ScriptOpenMode {
  ReadOnly,   // sub-script and monitor loading
  ReadWrite,  // importing into an editor list: a file that cannot be opened for writing fails
};

// Reads a GB18030 script file. Lines end at LF, a CR right before the LF is dropped, the last
// line needs no terminator. Every line is numbered by its place in the file, then the empty
// ones are removed, so numbers show gaps where empty lines were. NUL and 0x1A bytes are
// ordinary characters of the line. nullopt when the file cannot be opened in `mode`.
std::optional<std::vector<ScriptRow>> ReadScriptFile(const std::filesystem::path& path,
                                                     ScriptOpenMode mode = ScriptOpenMode::ReadOnly);

// Writes every line followed by CR LF, in GB18030 (an empty script is a file of 0 bytes).
// The old file survives any failure. False with a readable reason in `error` on failure.
bool WriteScriptFile(const std::filesystem::path& path, const std::vector<std::string>& lines,
                     std::string* error = nullptr);

// The save dialog's rule: a path that holds ".txt" nowhere (case-sensitive) gets ".txt" appended.
std::filesystem::path ScriptSavePath(const std::filesystem::path& chosen);

}  // namespace qs
