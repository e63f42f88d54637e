#include "core/file_io.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace qs {

namespace {

// Our temporary files: short, so that any name that fits its folder can be saved, and one
// pattern for every kind of file, so that a start can tell which stale ones are ours.
constexpr char kTemporaryPrefix[] = ".qingsuo-";
constexpr int kMaxLinkHops = 40;  // as the kernel's own limit on a path

std::string Reason(const std::string& what, const std::filesystem::path& path, int error_number) {
  return what + " " + path.string() + ": " + std::strerror(error_number);
}

// umask() can only be read by setting it, which would race with other threads creating
// files, so read the process's mask from /proc instead.
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  }
  return 022;
}

// The new file keeps the old one's permission bits; a new file gets the usual 0644 less the umask.
mode_t TargetMode(const std::filesystem::path& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
  return static_cast<mode_t>(0644 & ~CurrentUmask());
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool Fail(std::string* error, std::string reason) {
  if (error != nullptr) *error = std::move(reason);
  return false;
}

}  // namespace

int OpenRegularFile(const std::filesystem::path& path, int flags) {
  // Non-blocking first: opening a FIFO for reading would otherwise wait for a writer for ever,
  // and no device may become the controlling terminal.
  const int fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    const int saved = errno;
    close(fd);
    errno = saved;
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    close(fd);
    errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  const int status = fcntl(fd, F_GETFL);
  if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) < 0) {
    const int saved = errno;
    close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path, std::size_t limit) {
  const int fd = OpenRegularFile(path, O_RDONLY);
  if (fd < 0) return std::nullopt;
  const auto too_large = [fd] {
    close(fd);
    errno = EFBIG;
    return std::nullopt;
  };
  struct stat info {};
  if (fstat(fd, &info) == 0 && static_cast<std::uintmax_t>(info.st_size) > limit) return too_large();
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    if (static_cast<std::size_t>(got) > limit - bytes.size()) return too_large();
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  return bytes;
}

bool IsReadOnlyFile(const std::filesystem::path& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return false;
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

// Where a write to `path` lands: a symbolic link is followed to its final target (which need
// not exist yet), so that replacing the file keeps the link and changes what it names.
std::filesystem::path FinalTarget(const std::filesystem::path& path) {
  std::filesystem::path target = path;
  for (int hops = 0; hops < kMaxLinkHops; ++hops) {
    std::error_code error;
    if (!std::filesystem::is_symlink(target, error)) return target;
    const std::filesystem::path next = std::filesystem::read_symlink(target, error);
    if (error) return target;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return target;  // a loop: the rename then fails as the path itself would
}

bool WriteFileAtomically(const std::filesystem::path& requested, std::string_view bytes, std::string* error) {
  if (requested.filename().empty()) return Fail(error, "no file name in " + requested.string());
  const std::filesystem::path path = FinalTarget(requested);
  const std::filesystem::path folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
  // The temporary name does not grow with the target's: a name that fits the folder always saves.
  std::string temp = (folder / (std::string(kTemporaryPrefix) + "XXXXXX")).string();
  const mode_t mode = TargetMode(path);

  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Fail(error, Reason("cannot create a temporary file in", folder, errno));
  // Held until the file has its name, so a start that clears stale temporary files leaves it be.
  flock(fd, LOCK_EX);

  auto abandon = [&](const std::string& what) {
    const int saved = errno;
    unlink(temp.c_str());
    close(fd);
    return Fail(error, Reason(what, path, saved));
  };
  if (!WriteAll(fd, bytes)) return abandon("cannot write");
  if (fchmod(fd, mode) != 0) return abandon("cannot set the permissions of");
  if (fsync(fd) != 0) return abandon("cannot flush");
  if (rename(temp.c_str(), path.c_str()) != 0) return abandon("cannot replace");
  close(fd);  // flushed above: nothing is left for close to report
  // Make the rename itself durable; the data is already safe, so a failure here is not reported.
  const int folder_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd >= 0) {
    fsync(folder_fd);
    close(folder_fd);
  }
  return true;
}

bool IsStaleTemporaryName(std::string_view name) {
  const auto random_tail = [](std::string_view tail) {
    return tail.size() == 6 && std::all_of(tail.begin(), tail.end(), [](char c) {
             return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
  };
  if (name.starts_with(kTemporaryPrefix)) return random_tail(name.substr(std::string_view(kTemporaryPrefix).size()));
  // Earlier versions named them after their target: ".config.ini.AbC123", ".名字.txt.AbC123".
  if (!name.starts_with('.') || name.size() < 8 || name[name.size() - 7] != '.') return false;
  if (!random_tail(name.substr(name.size() - 6))) return false;
  const std::string_view target = name.substr(1, name.size() - 8);
  return target == "config.ini" || target.ends_with(".txt") || target.ends_with(".bmp");
}

int RemoveStaleTemporaryFiles(const std::filesystem::path& folder, std::chrono::seconds min_age) {
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return 0;
  int removed = 0;
  const auto now = std::filesystem::file_time_type::clock::now();
  for (const std::filesystem::directory_entry& entry : entries) {
    const std::filesystem::path file = entry.path();
    if (!IsStaleTemporaryName(file.filename().string())) continue;
    // Only a regular file of its own, never what a link names.
    const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    std::error_code time_error;
    const auto written = std::filesystem::last_write_time(file, time_error);
    // A writer locks its file from the start; the age covers the instant before it does, and
    // the writers of earlier versions, which did not lock.
    const bool idle = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && !time_error && now - written >= min_age &&
                      flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (idle && unlink(file.c_str()) == 0) ++removed;
    close(fd);
  }
  return removed;
}

}  // namespace qs
