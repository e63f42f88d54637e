#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "core/ini_document.h"

namespace qs {

// Private-profile files on disk (the format and its rules: IniDocument).

// Settings files of real use are a few KiB; one above this bound is not read at all, so a
// damaged or hostile file cannot hold up the start or fill the memory.
inline constexpr std::size_t kMaxIniFileBytes = 1024 * 1024;

// Why an existing, readable file is not taken as settings.
enum class IniRefusal { None, TooLarge, UnknownEncoding };

// The reason for the status line: "文件大于1 MiB", "文件编码无法识别".
std::string IniRefusalText(IniRefusal refusal);

// The whole file; nullopt when it does not exist, cannot be read (only regular files are read),
// is larger than kMaxIniFileBytes or is in no known encoding (see DetectTextEncoding). The last
// two say so in `refusal`, when given (IniRefusal::None otherwise).
std::optional<IniDocument> ReadIniDocument(const std::filesystem::path& path, IniRefusal* refusal = nullptr);

// The document a save starts from: the file as it is, or an empty one when there is no file
// yet. A read-only file or one that cannot be read fails with the reason in `error`; so does a
// refused one, unless `replace_refused` says the user chose to replace it.
std::optional<IniDocument> ReadIniForUpdate(const std::filesystem::path& path, std::string* error,
                                            bool replace_refused = false);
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
