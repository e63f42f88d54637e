#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace qs {

// Private-profile files ("[section]" lines, then "key=value" lines), stored in GB18030,
// one key per call, as the settings file and the shield file are written. Section and key
// names compare without regard to ASCII case. Writing creates the file, the section and
// the key as needed and replaces the file atomically.
std::optional<std::string> ReadIniValue(const std::filesystem::path& path, const std::string& section,
                                        const std::string& key);
bool WriteIniValue(const std::filesystem::path& path, const std::string& section, const std::string& key,
                   const std::string& value);

}  // namespace qs
