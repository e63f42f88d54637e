#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace qs {

// Collects text (the run log's lines in the command line) and hands it to a sink in batches,
// so a fast script costs one write per batch instead of one per line. Nothing waits longer
// than kMaxDelay to be written: a thread of its own writes what has waited that long, so a
// user watching a slow script still sees each line promptly. The pending text never exceeds
// kMaxPendingBytes (the appending thread writes it out first), so memory stays flat however
// long the run. Text reaches the sink whole and in the order it was appended; Flush writes
// everything pending before it returns, and so does the destructor.
//
// Callable from any thread. The sink is called by one thread at a time.
class BatchedOutput {
 public:
  using Sink = std::function<void(std::string_view text)>;
  static constexpr std::chrono::milliseconds kMaxDelay{100};
  static constexpr std::size_t kMaxPendingBytes = 64 * 1024;

  explicit BatchedOutput(Sink sink);
  ~BatchedOutput();
  BatchedOutput(const BatchedOutput&) = delete;
  BatchedOutput& operator=(const BatchedOutput&) = delete;

  void Append(std::string_view text);
  // `line` and a line feed.
  void AppendLine(std::string_view line);
  void Flush();

 private:
  void Add(std::string_view text, std::string_view ending);

  Sink sink_;
  std::mutex write_mutex_;  // held while the sink runs: batches go out one at a time, in order
  std::mutex mutex_;        // guards what follows
  std::condition_variable wake_;
  std::string pending_;
  bool ending_ = false;
  std::thread writer_;  // last: starts once everything above exists
};

}  // namespace qs
