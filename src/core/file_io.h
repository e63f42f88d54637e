#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qs {

// Whole-file reads and writes of raw bytes.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);

// Writes to a temporary file in the same folder, flushes it to disk and renames it over
// `path`, so the old file stays intact whenever the new one cannot be written completely.
// On failure returns false and, when `error` is given, a readable reason.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

}  // namespace qs
