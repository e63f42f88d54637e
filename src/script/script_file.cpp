#include "script/script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "core/file_io.h"
#include "core/text_encoding.h"
#include "core/text_split.h"

namespace qs {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::optional<std::string> ReadAll(std::FILE* file) {
  std::string bytes;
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

}  // namespace

std::optional<std::vector<ScriptRow>> ReadScriptFile(const std::filesystem::path& path, ScriptOpenMode mode) {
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
  const auto bytes = ReadAll(file.get());
  if (!bytes) return std::nullopt;

  std::vector<std::string> lines = SplitText(Gb18030ToUtf8(*bytes), "\n");
  std::vector<ScriptRow> rows;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string& text = lines[i];
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.empty()) continue;  // numbered all the same, so the numbers show the gap
    rows.push_back({std::to_string(i + 1), std::move(text)});
  }
  return rows;
}

bool WriteScriptFile(const std::filesystem::path& path, const std::vector<std::string>& lines, std::string* error) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return WriteFileAtomically(path, Utf8ToGb18030(text), error);
}

std::filesystem::path ScriptSavePath(const std::filesystem::path& chosen) {
  if (chosen.native().find(".txt") != std::string::npos) return chosen;
  std::filesystem::path path = chosen;
  path += ".txt";
  return path;
}

}  // namespace qs
