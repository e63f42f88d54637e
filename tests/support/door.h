#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace qs::test {

// A door that calls wait at until the test opens it; once open, every call passes. A test
// double's call goes through it to hang as a slow window system or a long search would, so a
// test can act while another thread is known to be stuck inside that call. A call that nobody
// lets through goes on after ten seconds, so code that wrongly waits for it fails its test
// instead of hanging it.
class Door {
 public:
  void PassThrough() {
    std::unique_lock lock(mutex_);
    ++waiting_;
    changed_.notify_all();
    changed_.wait_for(lock, std::chrono::seconds(10), [this] { return open_; });
    --waiting_;
    ++passed_;
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  // Waits (a few seconds at most) until `count` calls wait at the door.
  bool Waits(int count = 1) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return waiting_ >= count; });
  }
  int Waiting() {
    std::lock_guard lock(mutex_);
    return waiting_;
  }
  int Passed() {
    std::lock_guard lock(mutex_);
    return passed_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
  int waiting_ = 0;
  int passed_ = 0;
};

}  // namespace qs::test
