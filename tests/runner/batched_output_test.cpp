#include "runner/batched_output.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runner/wait_until.h"

namespace qs {
namespace {

using namespace std::chrono_literals;

// What the sink was given, batch by batch.
struct Received {
  std::string Text() const {
    std::lock_guard lock(mutex);
    return text;
  }
  std::size_t Batches() const {
    std::lock_guard lock(mutex);
    return batches;
  }
  BatchedOutput::Sink Sink() {
    return [this](std::string_view batch) {
      std::lock_guard lock(mutex);
      text.append(batch);
      ++batches;
    };
  }

  mutable std::mutex mutex;
  std::string text;
  std::size_t batches = 0;
};

TEST(BatchedOutputTest, LinesFromSeveralThreadsArriveWholeAndInOrderAndNoneIsLost) {
  Received received;
  constexpr int kThreads = 4;
  constexpr int kLines = 5000;
  {
    BatchedOutput output(received.Sink());
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&output, t] {
        for (int i = 0; i < kLines; ++i) output.AppendLine(std::to_string(t) + ":" + std::to_string(i));
      });
    }
  }  // the destructor writes what is still pending

  std::vector<int> next(kThreads, 0);
  std::size_t start = 0;
  const std::string text = received.Text();
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    ASSERT_NE(end, std::string::npos) << "the text ends with a whole line";
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    const std::size_t colon = line.find(':');
    ASSERT_NE(colon, std::string::npos) << line;
    const int thread = std::stoi(line.substr(0, colon));
    ASSERT_EQ(std::stoi(line.substr(colon + 1)), next[static_cast<std::size_t>(thread)]) << "line " << line;
    ++next[static_cast<std::size_t>(thread)];
  }
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[static_cast<std::size_t>(t)], kLines) << "thread " << t;
}

TEST(BatchedOutputTest, FlushWritesEverythingPendingBeforeItReturns) {
  Received received;
  BatchedOutput output(received.Sink());
  output.AppendLine("执行主脚本");
  output.Append("延时");
  output.AppendLine("0");
  output.Flush();
  EXPECT_EQ(received.Text(), "执行主脚本\n延时0\n");
  output.Flush();
  EXPECT_EQ(received.Text(), "执行主脚本\n延时0\n") << "a flush with nothing pending writes nothing";
}

TEST(BatchedOutputTest, ALineShowsWithoutAFlushAndABurstGoesOutInFewBatches) {
  Received received;
  BatchedOutput output(received.Sink());
  output.AppendLine("延时60000");
  // The run now sleeps; the line still shows (within kMaxDelay; the bound here is generous).
  EXPECT_TRUE(test::WaitUntil([&] { return received.Text() == "延时60000\n"; }, 10s));

  const std::size_t before = received.Batches();
  constexpr int kBurst = 10000;
  for (int i = 0; i < kBurst; ++i) output.AppendLine("延时0");
  output.Flush();
  EXPECT_EQ(received.Text().size(), std::string("延时60000\n").size() + kBurst * std::string("延时0\n").size());
  EXPECT_LT(received.Batches() - before, static_cast<std::size_t>(kBurst / 10))
      << "lines appended quickly are written together, not one call each";
}

TEST(BatchedOutputTest, PendingTextStaysWithinItsBoundWhenTheWriterThreadLags) {
  Received received;
  // A sink that is slow the first time keeps the writer thread busy, so only the bound on the
  // appending side keeps the pending text small.
  // An atomic flag rather than std::call_once: ThreadSanitizer makes call_once very slow.
  auto slowed = std::make_shared<std::atomic<bool>>(false);
  BatchedOutput output([&received, slowed](std::string_view batch) {
    if (!slowed->exchange(true)) std::this_thread::sleep_for(300ms);
    received.Sink()(batch);
  });
  const std::string piece(1000, 'x');
  // What is held at a time: the pending text (at most the bound plus the piece that crossed it)
  // and the one batch the writer thread has taken and not yet handed over, which was pending
  // text too. Without the bound the slow first write lets about 300 KB or more pile up.
  const std::size_t held_at_most = 2 * (BatchedOutput::kMaxPendingBytes + piece.size());
  std::size_t appended = 0;
  for (int i = 0; i < 1000; ++i) {
    output.Append(piece);
    appended += piece.size();
    const std::size_t written = received.Text().size();
    ASSERT_LE(appended - written, held_at_most) << "after " << appended << " bytes";
  }
  output.Flush();
  EXPECT_EQ(received.Text().size(), appended);
}

}  // namespace
}  // namespace qs
