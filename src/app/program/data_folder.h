#pragma once

#include <filesystem>
#include <string>

namespace qs {

// The folder that holds 脚本/, 图片/ and config.ini: `data_dir` when given, else $QINGSUO_HOME,
// else the program's own folder.
std::filesystem::path DataFolder(const std::string& data_dir);

// A script as named on the command line: a path as given; a bare name that is not there is
// looked up in the data folder's scripts folder.
std::filesystem::path ScriptPathFor(const std::string& script, const std::filesystem::path& data);

}  // namespace qs
