#include "runner/batched_output.h"

#include <utility>

namespace qs {

BatchedOutput::BatchedOutput(Sink sink) : sink_(std::move(sink)) {
  writer_ = std::thread([this] {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return ending_ || !pending_.empty(); });
      if (ending_) return;
      // Text has arrived: let more gather for up to kMaxDelay, then write it all at once.
      wake_.wait_for(lock, kMaxDelay, [this] { return ending_; });
      if (ending_) return;
      lock.unlock();
      Flush();
      lock.lock();
    }
  });
}

BatchedOutput::~BatchedOutput() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_all();
  writer_.join();
  Flush();
}

void BatchedOutput::Append(std::string_view text) { Add(text, {}); }

void BatchedOutput::AppendLine(std::string_view line) { Add(line, "\n"); }

void BatchedOutput::Add(std::string_view text, std::string_view ending) {
  bool was_empty = false;
  bool full = false;
  {
    std::lock_guard lock(mutex_);
    was_empty = pending_.empty();
    pending_.append(text);
    pending_.append(ending);
    full = pending_.size() >= kMaxPendingBytes;
  }
  // Only the first text of a batch wakes the writer thread; later ones just append.
  if (was_empty) wake_.notify_one();
  if (full) Flush();
}

void BatchedOutput::Flush() {
  std::lock_guard write_lock(write_mutex_);
  std::string batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(pending_);
  }
  if (!batch.empty()) sink_(batch);
}

}  // namespace qs
