#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/ini_document.h"

namespace qs {

// Private-profile files on disk (the format and its rules: IniDocument).

// The whole file; nullopt when it does not exist or cannot be read (only regular files are read).
std::optional<IniDocument> ReadIniDocument(const std::filesystem::path& path);
// Replaces the file atomically: on failure the old file is left as it was, and `error`, when
// given, says why.
bool WriteIniDocument(const std::filesystem::path& path, const IniDocument& document, std::string* error = nullptr);

// One key per call, as the shield file is written. Writing creates the file, the section and
// the key as needed; it refuses an existing file it cannot read, and what IniDocument::Set refuses.
std::optional<std::string> ReadIniValue(const std::filesystem::path& path, const std::string& section,
                                        const std::string& key);
bool WriteIniValue(const std::filesystem::path& path, const std::string& section, const std::string& key,
                   const std::string& value);

}  // namespace qs
