#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// A row of a script list: column 0, the line's number in its file, and column 1, the line.
struct ScriptRow {
  std::string number;
  std::string text;
};

// How a script file is stored. Files of earlier versions are GB18030; files written by Linux
// editors are UTF-8, some with a byte-order mark. A file is saved back as it was read.
enum class ScriptEncoding { Gb18030, Utf8, Utf8WithBom };

// UTF-8 with a byte-order mark; or valid UTF-8 holding non-ASCII text that is not plausible as
// GB18030 (plausible: every non-ASCII byte pair a character of the common GB2312 range, as the
// program's own files are); everything else is GB18030.
ScriptEncoding DetectScriptEncoding(std::string_view bytes);

enum class ScriptOpenMode {
  ReadOnly,   // sub-script and monitor loading
  ReadWrite,  // importing into an editor list: a file that cannot be opened for writing fails
};

// Reads a script file in the encoding DetectScriptEncoding finds (reported in `encoding` when
// given; a byte-order mark is not part of the first line). Lines end at LF, a CR right before the LF is dropped, the
// last line needs no terminator. Every line is numbered by its place in the file, then the empty ones are removed, so
// numbers show gaps where empty lines were. NUL and 0x1A bytes are ordinary characters of the line. nullopt when the
// file cannot be opened in `mode`.
std::optional<std::vector<ScriptRow>> ReadScriptFile(const std::filesystem::path& path,
                                                     ScriptOpenMode mode = ScriptOpenMode::ReadOnly,
                                                     ScriptEncoding* encoding = nullptr);

// Writes every line followed by CR LF, in `encoding` (an empty GB18030 or UTF-8 script is a file
// of 0 bytes). The old file survives any failure. False with a readable reason in `error` on failure.
bool WriteScriptFile(const std::filesystem::path& path, const std::vector<std::string>& lines,
                     std::string* error = nullptr, ScriptEncoding encoding = ScriptEncoding::Gb18030);

// The save dialog's rule: a path that holds ".txt" nowhere (case-sensitive) gets ".txt" appended.
std::filesystem::path ScriptSavePath(const std::filesystem::path& chosen);

}  // namespace qs
