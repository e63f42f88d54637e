#include "core/interruption.h"

#include <gtest/gtest.h>

#include <thread>

namespace qs {
namespace {

TEST(InterruptionTest, TheInnermostScopeOfThisThreadDecides) {
  EXPECT_FALSE(InterruptionRequested());  // no scope: nothing can ask
  std::stop_source outer_stop;
  WatchedFlag run_flag(1);
  {
    InterruptionScope outer(outer_stop.get_token(), &run_flag);
    EXPECT_FALSE(InterruptionRequested());
    run_flag.Store(0);
    EXPECT_TRUE(InterruptionRequested());
    run_flag.Store(1);
    {
      std::stop_source inner_stop;
      InterruptionScope inner(inner_stop.get_token());
      outer_stop.request_stop();
      EXPECT_FALSE(InterruptionRequested());  // the inner run has not been asked
      inner_stop.request_stop();
      EXPECT_TRUE(InterruptionRequested());
    }
    EXPECT_TRUE(InterruptionRequested());  // back to the outer scope, which was stopped
  }
  EXPECT_FALSE(InterruptionRequested());
}

TEST(InterruptionTest, AScopeOnOneThreadIsNotSeenByAnother) {
  std::stop_source stop;
  stop.request_stop();
  InterruptionScope scope(stop.get_token());
  ASSERT_TRUE(InterruptionRequested());
  bool seen_elsewhere = true;
  std::thread([&] { seen_elsewhere = InterruptionRequested(); }).join();
  EXPECT_FALSE(seen_elsewhere);
}

}  // namespace
}  // namespace qs
