/*
 * Loads settings files into an IniDocument and saves them back, as whole documents or one key at a
 * time. Reads go through ReadIniDocument, which applies the size and encoding checks before
 * parsing. An update loads the existing file, changes the document in memory and then replaces the
 * file through WriteIniDocument, so the lines it did not touch survive.
 */
#include "core/ini_file.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "core/encoding_detection.h"
#include "core/file_io.h"

namespace qs {

std::string IniRefusalText(IniRefusal refusal) {
  switch (refusal) {
    case IniRefusal::TooLarge:
      return "文件大于1 MiB";
    case IniRefusal::UnknownEncoding:
      return "文件编码无法识别";
    case IniRefusal::None:
      break;
  }
  return {};
}

std::optional<IniDocument> ReadIniDocument(const std::filesystem::path& path, IniRefusal* refusal) {
  if (refusal != nullptr) *refusal = IniRefusal::None;
  const auto refuse = [&](IniRefusal why) -> std::optional<IniDocument> {
    if (refusal != nullptr) *refusal = why;
    return std::nullopt;
  };
  const auto bytes = ReadFileBytes(path, kMaxIniFileBytes);
  // errno has to be tested right after the failed read. Any other read error leaves the refusal at
  // None, with errno still telling the caller why.
  if (!bytes) return errno == EFBIG ? refuse(IniRefusal::TooLarge) : std::nullopt;
  // FromBytes falls back to GB18030 for an unknown encoding, so this check has to come before it.
  if (!DetectTextEncoding(*bytes)) return refuse(IniRefusal::UnknownEncoding);
  return IniDocument::FromBytes(*bytes);
}

std::optional<IniDocument> ReadIniForUpdate(const std::filesystem::path& path, std::string* error,
                                            bool replace_refused) {
  const auto fail = [&](const std::string& reason) -> std::optional<IniDocument> {
    if (error != nullptr) *error = reason;
    return std::nullopt;
  };
  std::error_code ignored;
  if (!std::filesystem::exists(path, ignored)) return IniDocument{};
  if (IsReadOnlyFile(path)) return fail("the file is read-only");
  IniRefusal refusal = IniRefusal::None;
  std::optional<IniDocument> old = ReadIniDocument(path, &refusal);
  if (old) return old;
  // None without a document means the read itself failed, so the reason is in errno.
  if (refusal == IniRefusal::None) return fail(std::string("cannot read it: ") + std::strerror(errno));
  if (!replace_refused) return fail("it was not read (" + IniRefusalText(refusal) + ")");
  // Saving from this empty document drops everything the refused file held.
  return IniDocument{};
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
  // A refused section, key or value returns before the write, so the file on disk stays untouched.
  if (!document.Set(section, key, value)) return false;
  return WriteIniDocument(path, document);
}

}  // namespace qs
