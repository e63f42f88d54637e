/*
 * Reports whether files were opened, by two means. The folder watch queues inotify events in the
 * kernel until they are drained without blocking. The FIFO trap runs a thread that offers a writer
 * about every 5 ms, and stopping it yields the verdict.
 */
#include "gui/resource_open_probes.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <utility>

namespace qs::test {

FolderOpenWatch::FolderOpenWatch(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (fd_ >= 0) watch_ = inotify_add_watch(fd_, folder.c_str(), IN_OPEN);
}

FolderOpenWatch::~FolderOpenWatch() {
  if (fd_ >= 0) close(fd_);
}

std::vector<std::string> FolderOpenWatch::Opened() {
  std::vector<std::string> names;
  // Holds at least 16 events even with the longest names; the alignment lets the records be read
  // in place.
  alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
  for (;;) {
    const ssize_t length = read(fd_, buffer, sizeof buffer);
    if (length <= 0) break;
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0) names.emplace_back(event->name);
      // len includes the padding after the name, so it leads exactly to the next record.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return names;
}

FifoTrap::FifoTrap(std::string path) : path_(std::move(path)) {
  made_ = mkfifo(path_.c_str(), 0600) == 0;
  if (made_) thread_ = std::thread([this] { Offer(); });
}

FifoTrap::~FifoTrap() { WasOpened(); }

bool FifoTrap::OfferWriter() {
  // Without a reader a non-blocking open for writing fails (ENXIO); with one it succeeds, and
  // closing again gives the reader its end of file.
  const int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

void FifoTrap::Offer() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_) {
    if (OfferWriter()) opened_ = true;
    // The wait releases the mutex, which lets WasOpened set stop_.
    stop_changed_.wait_for(lock, std::chrono::milliseconds(5), [this] { return stop_; });
  }
}

bool FifoTrap::WasOpened() {
  if (thread_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    stop_changed_.notify_all();
    thread_.join();
    // Catches a reader that came after the thread's last offer. Later calls, the destructor's
    // included, skip this block.
    if (OfferWriter()) opened_ = true;
  }
  return opened_;
}

}  // namespace qs::test
