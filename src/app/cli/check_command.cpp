#include "app/cli/check_command.h"

#include <iostream>
#include <string>

#include "app/program/data_folder.h"
#include "script/script_check.h"

namespace qs {

namespace fs = std::filesystem;

std::size_t PrintScriptWarnings(const std::vector<ScriptRow>& rows, const fs::path& data, std::ostream& out,
                                const std::string& prefix) {
  const NameExists exists = [&data](NamedFile kind, std::string_view name) {
    std::error_code ignored;
    return fs::is_regular_file(data / (kind == NamedFile::Script ? "脚本" : "图片") / fs::path(name), ignored);
  };
  const auto warnings = CheckScript(rows, exists);
  // Written in blocks: standard error writes every insertion at once, and a long script of
  // malformed lines would otherwise cost three writes a line before the run starts.
  std::string block;
  for (const ScriptWarning& warning : warnings) {
    block.append(prefix).append(FormatWarning(warning)).append("\n");
    if (block.size() >= 64 * 1024) {
      out << block;
      block.clear();
    }
  }
  out << block;
  return warnings.size();
}

int CheckScriptCommand(const CheckOptions& options) {
  const fs::path data = DataFolder(options.data_dir);
  const fs::path path = ScriptPathFor(options.script, data);
  const auto rows = ReadScriptFile(path, ScriptOpenMode::ReadOnly);
  if (!rows) {
    std::cerr << "qingsuo: cannot open the script file " << path.string() << "\n";
    return 1;
  }
  return PrintScriptWarnings(*rows, data, std::cout) == 0 ? 0 : 1;
}

}  // namespace qs
