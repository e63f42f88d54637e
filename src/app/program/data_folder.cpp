/*
 * Works out where the data folder and a named script lie, without checking that the result exists.
 */
#include "app/program/data_folder.h"

#include <cstdlib>

namespace qs {

namespace fs = std::filesystem;

fs::path DataFolder(const std::string& data_dir) {
  if (!data_dir.empty()) return data_dir;
  // A variable set to nothing counts as unset.
  if (const char* home = std::getenv("QINGSUO_HOME"); home != nullptr && *home != '\0') return home;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // If the link cannot be read, the current directory stands in.
  return ec ? fs::current_path() : exe.parent_path();
}

fs::path ScriptPathFor(const std::string& script, const fs::path& data) {
  const fs::path given(script);
  if (!fs::exists(given) && !given.has_parent_path()) return data / "脚本" / given;
  return given;
}

}  // namespace qs
