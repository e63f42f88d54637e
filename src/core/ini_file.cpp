#include "core/ini_file.h"

#include <system_error>

#include "core/file_io.h"

namespace qs {

std::optional<IniDocument> ReadIniDocument(const std::filesystem::path& path) {
  const auto bytes = ReadFileBytes(path);
  if (!bytes) return std::nullopt;
  return IniDocument::FromBytes(*bytes);
}

bool WriteIniDocument(const std::filesystem::path& path, const IniDocument& document, std::string* error) {
  return WriteFileAtomically(path, document.ToBytes(), error);
}

std::optional<std::string> ReadIniValue(const std::filesystem::path& path, const std::string& section,
                                        const std::string& key) {
  const auto document = ReadIniDocument(path);
  if (!document) return std::nullopt;
  return document->Value(section, key);
}

bool WriteIniValue(const std::filesystem::path& path, const std::string& section, const std::string& key,
                   const std::string& value) {
  IniDocument document;
  std::error_code ignored;
  if (std::filesystem::exists(path, ignored)) {
    // An existing file that cannot be read must not be replaced by one holding a single key.
    auto loaded = ReadIniDocument(path);
    if (!loaded) return false;
    document = std::move(*loaded);
  }
  if (!document.Set(section, key, value)) return false;
  return WriteIniDocument(path, document);
}

}  // namespace qs
