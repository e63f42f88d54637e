#include "script/script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/encoding_detection.h"
#include "core/file_io.h"
#include "core/text_encoding.h"

namespace qs {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::optional<std::string> ReadAll(std::FILE* file) {
  std::string bytes;
  struct stat info {};
  // Sized once up front: a long script would otherwise pass through every doubling.
  if (fstat(fileno(file), &info) == 0 && info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
  if (std::ferror(file)) return std::nullopt;
  return bytes;
}

// A file whose permission bits allow no one to write counts as read-only even for the
// superuser, who could otherwise open it for writing regardless.
bool MarkedReadOnly(std::FILE* file) {
  struct stat info {};
  if (fstat(fileno(file), &info) != 0) return true;
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

ScriptEncoding DetectScriptEncoding(std::string_view bytes) {
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) return ScriptEncoding::Utf8WithBom;
  bool non_ascii = false;
  if (ValidUtf8(bytes, &non_ascii) && non_ascii && !PlausibleGb2312(bytes)) return ScriptEncoding::Utf8;
  return ScriptEncoding::Gb18030;
}

std::optional<std::vector<ScriptRow>> ReadScriptFile(const std::filesystem::path& path, ScriptOpenMode mode,
                                                     ScriptEncoding* encoding) {
  const bool read_write = mode == ScriptOpenMode::ReadWrite;
  // Only a regular file: a FIFO's name must not block the reader waiting for a writer.
  const int fd = OpenRegularFile(path, read_write ? O_RDWR : O_RDONLY);
  if (fd < 0) return std::nullopt;
  File file(fdopen(fd, read_write ? "r+b" : "rb"));
  if (!file) {
    close(fd);
    return std::nullopt;
  }
  if (read_write && MarkedReadOnly(file.get())) return std::nullopt;
  auto bytes = ReadAll(file.get());
  if (!bytes) return std::nullopt;
  file.reset();

  const ScriptEncoding found = DetectScriptEncoding(*bytes);
  if (encoding != nullptr) *encoding = found;
  std::string decoded;
  switch (found) {
    case ScriptEncoding::Gb18030:
      decoded = Gb18030ToUtf8(*bytes);
      break;
    case ScriptEncoding::Utf8:
      decoded = std::move(*bytes);
      break;
    case ScriptEncoding::Utf8WithBom:
      decoded = bytes->substr(kByteOrderMark.size());
      break;
  }
  bytes.reset();
  // The rows are cut straight out of the text, in a vector sized once: a long script holds its
  // text once and its rows once, not also a list of every line and the spare room of doublings.
  const std::string_view text(decoded);
  std::vector<ScriptRow> rows;
  rows.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  std::size_t number = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) continue;  // numbered all the same, so the numbers show the gap
    rows.push_back({std::to_string(number), std::string(line)});
  }
  return rows;
}

bool WriteScriptFile(const std::filesystem::path& path, const std::vector<std::string>& lines, std::string* error,
                     ScriptEncoding encoding) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  switch (encoding) {
    case ScriptEncoding::Gb18030:
      return WriteFileAtomically(path, Utf8ToGb18030(text), error);
    case ScriptEncoding::Utf8:
      return WriteFileAtomically(path, text, error);
    case ScriptEncoding::Utf8WithBom:
      return WriteFileAtomically(path, std::string(kByteOrderMark) + text, error);
  }
  return false;
}

std::filesystem::path ScriptSavePath(const std::filesystem::path& chosen) {
  if (chosen.native().find(".txt") != std::string::npos) return chosen;
  std::filesystem::path path = chosen;
  path += ".txt";
  return path;
}

}  // namespace qs
