/*
 * Checks that a sleep tied to a WatchedFlag and a stop token returns true after its full time and
 * false when either one ends it early.
 */
#include "core/run_flag.h"

#include <gtest/gtest.h>

#include <thread>

namespace qs {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(WatchedFlagTest, SleepRunsItsFullTimeWhileTheFlagStaysSet) {
  WatchedFlag flag(1);
  std::stop_source stop;
  const auto start = Clock::now();
  EXPECT_TRUE(flag.SleepWhileSet(30ms, stop.get_token()));
  EXPECT_GE(Clock::now() - start, 30ms);
}

TEST(WatchedFlagTest, ClearingTheFlagOrAStopWakesALongSleep) {
  struct Case {
    const char* name;
    bool clear_flag;
  };
  for (const Case c : {Case{"flag cleared", true}, Case{"stop requested", false}}) {
    SCOPED_TRACE(c.name);
    WatchedFlag flag(1);
    std::stop_source stop;
    // Starts as true so that the sleeper's own result has to turn it false.
    bool full = true;
    const auto start = Clock::now();
    std::thread sleeper([&] { full = flag.SleepWhileSet(60s, stop.get_token()); });
    std::this_thread::sleep_for(20ms);
    // request_stop returns a bool, and the cast gives both arms of the conditional the type void.
    c.clear_flag ? flag.Store(0) : static_cast<void>(stop.request_stop());
    sleeper.join();
    EXPECT_FALSE(full);
    // Ten seconds leaves room for a slow machine yet stays far below the 60 s sleep.
    EXPECT_LT(Clock::now() - start, 10s);
  }
}

TEST(WatchedFlagTest, AClearedFlagOrARequestedStopDoesNotSleepAtAll) {
  WatchedFlag flag(0);
  std::stop_source stop;
  EXPECT_FALSE(flag.SleepWhileSet(60s, stop.get_token()));
  stop.request_stop();
  EXPECT_FALSE(SleepUnlessStopped(60s, stop.get_token()));
}

}  // namespace
}  // namespace qs
