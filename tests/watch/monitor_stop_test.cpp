// Stopping a monitor: the stop call never waits for the monitor's thread, which ends at once
// wherever it is (a pause, a script it runs) and lets go of every key and button its script held.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "core/control_names.h"
#include "watch/colour_monitor.h"
#include "watch/monitor_fixture.h"
#include "watch/picture_monitor.h"

namespace qs::test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

class MonitorStopTest : public MonitorTest {};

TEST_F(MonitorStopTest, AStopDuringAScriptReleasesWhatItHeldAndTheCallReturnsAtOnce) {
  desktop->SetPixel(window, 120, 85, 0xFF8800);
  WriteScript("按住.txt", {"键盘:Ctrl|按住", "鼠标:左键按下", "延时:60000"});
  SetCondition("找色", 1, "120,85|FF8800");
  SetScript("找色", 1, "按住.txt", "1", 2);
  auto monitor = MakeColourMonitor(env);
  monitor->StartStop();
  ASSERT_TRUE(WaitUntil([&] { return !desktop->HeldKeys().empty() && !desktop->HeldButtons().empty(); }));

  const auto start = Clock::now();
  monitor->Stop();
  const auto returned = Clock::now();
  EXPECT_FALSE(monitor->Running());
  EXPECT_EQ(Status(), "  找色已停止");
  ASSERT_TRUE(WaitUntil([&] { return desktop->HeldKeys().empty() && desktop->HeldButtons().empty(); }));
  const auto released = Clock::now();
  monitor->Shutdown();
  const auto joined = Clock::now();
  std::printf("stop call %.2f ms, keys released after %.2f ms, thread joined after %.2f ms\n", Ms(returned - start),
              Ms(released - start), Ms(joined - start));
  EXPECT_LT(joined - start, 5s) << "the 60 s delay was cut short";
  EXPECT_EQ(CountLog("执行脚本完成"), 0) << "a stopped script ends quietly";
}

// The pauses between conditions and between passes end with the stop, for both monitors.
TEST_F(MonitorStopTest, AStopEndsTheLongPausesAtOnce) {
  controls.SetText(control::编辑框_条件间延时, "60000");
  controls.SetText(control::编辑框_找色时间间隔, "60000");
  controls.SetText(control::编辑框_找图时间间隔, "60000");
  SetCondition("找色", 1, "120,85|FF8800");
  controls.SetChecked(Name("选择框_", "找图", "条件", 1), true);  // no pictures: nothing to check
  std::unique_ptr<Monitor> monitors[] = {MakeColourMonitor(env), MakePictureMonitor(env)};
  for (auto& monitor : monitors) {
    SCOPED_TRACE(monitor->Button());
    Reset();
    monitor->StartStop();
    ASSERT_TRUE(WaitUntil([&] { return !LogMessages().empty(); })) << "the first condition was probed";
    std::this_thread::sleep_for(50ms);
    const auto start = Clock::now();
    monitor->Stop();
    monitor->Shutdown();
    std::printf("%s: stopped and joined in %.2f ms\n", monitor->Button().c_str(), Ms(Clock::now() - start));
    EXPECT_LT(Clock::now() - start, 5s);
  }
}

// With nothing ticked and a pass interval of 0 a monitor waits between its empty passes
// instead of spinning a core, and still takes up a condition ticked while it runs.
TEST_F(MonitorStopTest, NothingTickedAndNoIntervalDoesNotSpin) {
  controls.SetText(control::编辑框_找色时间间隔, "0");
  controls.SetText(control::编辑框_找图时间间隔, "0");
  std::unique_ptr<Monitor> monitors[] = {MakeColourMonitor(env), MakePictureMonitor(env)};
  for (auto& monitor : monitors) monitor->StartStop();
  const std::clock_t cpu_before = std::clock();
  std::this_thread::sleep_for(400ms);
  const double cpu_ms = 1000.0 * static_cast<double>(std::clock() - cpu_before) / CLOCKS_PER_SEC;
  EXPECT_LT(cpu_ms, 200.0) << "the empty passes kept a core busy";
  SetCondition("找色", 1, "120,85|FF8800");
  EXPECT_TRUE(WaitUntil([&] { return !LogMessages().empty(); })) << "a condition ticked later is probed";
  for (auto& monitor : monitors) {
    monitor->Stop();
    monitor->Shutdown();
  }
}

}  // namespace
}  // namespace qs::test
