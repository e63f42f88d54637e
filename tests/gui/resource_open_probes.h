#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qs::test {

// Sees every file opened in one folder (an inotify watch for IN_OPEN).
class FolderOpenWatch {
 public:
  explicit FolderOpenWatch(const std::string& folder);
  ~FolderOpenWatch();
  FolderOpenWatch(const FolderOpenWatch&) = delete;
  FolderOpenWatch& operator=(const FolderOpenWatch&) = delete;

  bool Watching() const { return watch_ >= 0; }
  // The names of the files opened since the last call.
  std::vector<std::string> Opened();

 private:
  int fd_ = -1;
  int watch_ = -1;
};

// A FIFO that no reader may open. Opening a FIFO to read waits for a writer, so a thread keeps
// offering one: a reader is let go at once instead of hanging the test, and is seen.
class FifoTrap {
 public:
  explicit FifoTrap(std::string path);
  ~FifoTrap();
  FifoTrap(const FifoTrap&) = delete;
  FifoTrap& operator=(const FifoTrap&) = delete;

  bool Made() const { return made_; }
  // Stops the thread; true when some reader opened the FIFO since it was made.
  bool WasOpened();

 private:
  bool OfferWriter();  // true when a reader had it open
  void Offer();

  std::string path_;
  bool made_ = false;
  std::atomic<bool> opened_{false};
  std::mutex mutex_;
  std::condition_variable stop_changed_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace qs::test
