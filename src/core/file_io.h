#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qs {

// Opens a regular file with open(2) `flags` (O_RDONLY, O_RDWR), close-on-exec. Anything else
// (a folder, a FIFO, a device, a socket) is refused as a missing file would be: -1 with errno
// set, and without blocking, so a FIFO's name never hangs the caller waiting for a writer.
int OpenRegularFile(const std::filesystem::path& path, int flags);

// Whole-file reads and writes of raw bytes. Only regular files are read. A file longer than
// `limit` bytes is not read: nullopt with errno EFBIG (it is told before anything is read, and
// again should the file grow while it is read).
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path,
                                         std::size_t limit = static_cast<std::size_t>(-1));

// True when `path` is an existing file that must not be changed: its permission bits let no one
// write it (a file marked read-only stays so for root too, who may write anything), or this
// process may not write it (permissions, a read-only file system).
bool IsReadOnlyFile(const std::filesystem::path& path);

// Writes to a temporary file in the same folder, flushes it to disk and renames it over
// `path`, so the old file stays intact whenever the new one cannot be written completely.
// A symbolic link is written through: its final target is replaced, beside itself, and the
// link stays. The temporary file (".qingsuo-" and six characters) is locked while it is
// written. On failure returns false and, when `error` is given, a readable reason.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

// Whether a file name is one of our temporary files: ".qingsuo-XXXXXX", or the
// ".<name>.XXXXXX" of earlier versions for config.ini, a script (.txt) or a picture (.bmp).
bool IsStaleTemporaryName(std::string_view name);

// Removes the temporary files an interrupted save left in `folder` (not its subfolders): those
// of our names that are regular files, no process holds locked, and were last written at least
// `min_age` ago. Returns how many went.
int RemoveStaleTemporaryFiles(const std::filesystem::path& folder,
                              std::chrono::seconds min_age = std::chrono::seconds(10));

}  // namespace qs
