#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "script/script_file.h"

namespace qs {

enum class NamedFile { Script, Picture };

// Whether a script (in 脚本/) or a picture (in 图片/) of this name exists.
using NameExists = std::function<bool(NamedFile kind, std::string_view name)>;

struct ScriptWarning {
  std::string line_number;  // the row's number: its line in the file
  std::string message;
  std::string text;  // the line as written
};

// What a run of these rows would stumble on, line by line: lines of no known kind (the run
// stalls there), operands that lack what their kind needs or name what the steps do not know,
// jumps to lines that do not exist, sub-scripts and pictures that are not there, and numbers
// that read other than meant (full-width digits, words that read as 0). Rows are read as the
// runner reads them; empty rows are not part of a script list.
std::vector<ScriptWarning> CheckScript(const std::vector<ScriptRow>& rows, const NameExists& exists);

// "line 3: <message>: <text>".
std::string FormatWarning(const ScriptWarning& warning);

}  // namespace qs
