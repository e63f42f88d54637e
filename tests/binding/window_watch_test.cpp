#include "binding/window_watch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>

#include "automation/sim/simulated_desktop.h"
#include "support/door.h"
#include "support/mock_automation.h"

namespace qs {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

bool Eventually(const std::function<bool()>& condition) {
  const auto deadline = Clock::now() + 5s;
  while (!condition()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

class WindowWatchTest : public ::testing::Test {
 protected:
  std::shared_ptr<SimulatedDesktop> desktop_ = std::make_shared<SimulatedDesktop>();
  WindowHandle window_ = desktop_->AddWindow("游戏", {100, 100, 300, 200});
  std::atomic<int> gone_{0};
};

TEST_F(WindowWatchTest, RestoresAMinimizedWindowAndReportsAVanishedOneOnce) {
  WindowWatch watch(desktop_->CreateAutomation(), window_, [this] { ++gone_; });
  auto plugin = desktop_->CreateAutomation();
  plugin->SetWindowState(window_, 2);
  EXPECT_TRUE(Eventually([&] { return plugin->GetWindowState(window_, 3) == 0; }));
  EXPECT_EQ(gone_.load(), 0);
  desktop_->RemoveWindow(window_);
  EXPECT_TRUE(Eventually([&] { return gone_.load() == 1; }));
  std::this_thread::sleep_for(300ms);  // several periods: the watch has ended, not reporting again
  EXPECT_EQ(gone_.load(), 1);
}

// The wait between ticks wakes on a stop: with a period of a minute, stopping still takes no time.
TEST_F(WindowWatchTest, StoppingDoesNotWaitOutThePeriod) {
  for (const bool by_destructor : {false, true}) {
    SCOPED_TRACE(by_destructor ? "destructor" : "Stop()");
    auto watch = std::make_unique<WindowWatch>(
        desktop_->CreateAutomation(), window_, [this] { ++gone_; }, 60s);
    std::this_thread::sleep_for(20ms);  // into its first wait
    const auto started = Clock::now();
    if (by_destructor) {
      watch.reset();
    } else {
      watch->Stop();
    }
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
    std::cout << "stopping the window watch took " << took.count() << " ms\n";
    EXPECT_LT(took, 10s);
  }
  EXPECT_EQ(gone_.load(), 0);
}

// Stop() does not wait for a tick stuck in a call to the window system; a window found gone by
// that tick after the stop is not reported, and the destructor waits for the thread.
TEST_F(WindowWatchTest, StopReturnsWhileATickIsInsideACall) {
  test::Door door;
  auto watcher = std::make_shared<::testing::NiceMock<MockAutomation>>();
  ON_CALL(*watcher, GetWindowState(::testing::_, ::testing::_)).WillByDefault([&door](WindowHandle, int) {
    door.PassThrough();
    return 0;  // by the time the call returns, the window has gone
  });
  auto watch = std::make_unique<WindowWatch>(watcher, window_, [this] { ++gone_; });
  ASSERT_TRUE(door.Waits());
  watch->Stop();
  EXPECT_EQ(door.Waiting(), 1) << "Stop() waited for the tick's call";
  door.Open();
  watch.reset();
  EXPECT_EQ(door.Passed(), 1) << "the destructor returned before the watch's thread ended";
  EXPECT_EQ(gone_.load(), 0) << "a stopped watch reported the window gone";
}

TEST_F(WindowWatchTest, GoneMayStopTheWatchFromItsOwnThread) {
  std::atomic<WindowWatch*> self{nullptr};
  std::atomic<bool> stopped{false};
  desktop_->RemoveWindow(window_);
  auto watch = std::make_unique<WindowWatch>(desktop_->CreateAutomation(), window_, [&] {
    while (self.load() == nullptr) std::this_thread::yield();
    self.load()->Stop();  // must not join itself
    stopped = true;
  });
  self = watch.get();
  EXPECT_TRUE(Eventually([&] { return stopped.load(); }));
  watch.reset();
}

}  // namespace
}  // namespace qs
