#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qs {

// Opens a regular file with open(2) `flags` (O_RDONLY, O_RDWR), close-on-exec. Anything else
// (a folder, a FIFO, a device, a socket) is refused as a missing file would be: -1 with errno
// set, and without blocking, so a FIFO's name never hangs the caller waiting for a writer.
int OpenRegularFile(const std::filesystem::path& path, int flags);

// Whole-file reads and writes of raw bytes. Only regular files are read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);

// True when `path` is an existing file that must not be changed: its permission bits let no one
// write it (a file marked read-only stays so for root too, who may write anything), or this
// process may not write it (permissions, a read-only file system).
bool IsReadOnlyFile(const std::filesystem::path& path);

// Writes to a temporary file in the same folder, flushes it to disk and renames it over
// `path`, so the old file stays intact whenever the new one cannot be written completely.
// On failure returns false and, when `error` is given, a readable reason.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

}  // namespace qs
