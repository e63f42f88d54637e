// How often a monitor's pass reads the window: once for all its conditions while nothing
// pauses between them, once per condition otherwise, and afresh after every action.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "automation/noise_image.h"
#include "core/bmp_file.h"
#include "core/control_names.h"
#include "watch/colour_monitor.h"
#include "watch/monitor_fixture.h"
#include "watch/picture_monitor.h"

namespace qs::test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

class MonitorReadsTest : public MonitorTest {
 protected:
  MonitorReadsTest() {
    // One pass only: the pause after it outlasts the test.
    controls.SetText(control::编辑框_找色时间间隔, "60000");
    controls.SetText(control::编辑框_找图时间间隔, "60000");
    std::filesystem::create_directories(env.PictureFolder());
    for (int n = 1; n <= 4; ++n)
      WriteBmpFile(env.PictureFolder() / Picture(n), Noise(32, 32, static_cast<std::uint32_t>(n)));
  }
  static std::string Picture(int n) {
    std::string name = "p";  // appended: GCC 12's -Wrestrict misfires on a literal + std::to_string at -O3
    name += std::to_string(n);
    name += ".bmp";
    return name;
  }

  // Runs one pass of `monitor` and answers how often it read the window; -1 when the pass
  // never reached the log line of condition 4.
  long long ReadsOfOnePass(Monitor& monitor, const std::string& last_line) {
    Reset();
    const std::uint64_t before = desktop->PixelReads();
    monitor.StartStop();
    const bool done = WaitForLog(last_line);
    const std::uint64_t after = desktop->PixelReads();
    monitor.Stop();
    monitor.Shutdown();
    return done ? static_cast<long long>(after - before) : -1;
  }
};

TEST_F(MonitorReadsTest, APassReadsOnceWhenNothingPausesBetweenItsConditions) {
  struct Case {
    const char* name;
    const char* gap;
    std::vector<std::string> colour_points;  // condition texts of the colour monitor
    long long colour_reads;
    long long picture_reads;
  };
  const std::vector<std::string> near = {"10,10|123456", "60,10|123456", "10,60|123456", "60,60|123456"};
  const std::vector<std::string> far = {"1,1|123456", "266,200|123456", "532,400|123456", "798,598|123456"};
  const std::vector<Case> cases = {
      {"no pause, points near each other", "0", near, 1, 1},
      // Points far apart on the window are cheaper to read one by one.
      {"no pause, points far apart", "0", far, 4, 1},
      // Nothing is held through a pause: each condition reads once, where its probes read twice.
      {"a pause between conditions", "20", near, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    controls.SetText(control::编辑框_条件间延时, c.gap);
    for (int n = 1; n <= 4; ++n) {
      SetCondition("找色", n, c.colour_points[static_cast<std::size_t>(n - 1)]);
      SetCondition("找图", n, Picture(n));
    }
    const auto colour = MakeColourMonitor(env);
    EXPECT_EQ(ReadsOfOnePass(*colour, "找色条件4,颜色FFFFFF不相符"), c.colour_reads);
    const auto picture = MakePictureMonitor(env);
    EXPECT_EQ(ReadsOfOnePass(*picture, "找图条件4," + Picture(4) + "没找到"), c.picture_reads);
  }
}

// A condition's action may change the window: the conditions after it read it afresh, and
// see what the action left.
TEST_F(MonitorReadsTest, AfterAnActionTheNextConditionsReadAfresh) {
  for (int n = 1; n <= 4; ++n) SetCondition("找色", n, std::to_string(10 * n) + ",10|123456");
  controls.SetSelectedIndex(Name("组合框_", "找色", "条件", 2), 1);  // "不满足": condition 2 fires
  SetKey("找色", 2);
  const auto monitor = MakeColourMonitor(env);
  EXPECT_EQ(ReadsOfOnePass(*monitor, "找色条件4,颜色FFFFFF不相符"), 2) << "conditions 1 to 4, then 3 and 4";
  EXPECT_EQ(CountLog("找色条件2,颜色不相符,触发事件"), 1);
}

// A stop while a pass searches the held frame ends the monitor at once, as before.
TEST_F(MonitorReadsTest, AStopDuringAHeldPassEndsItAtOnce) {
  const WindowHandle big = desktop->AddWindow("大", {0, 0, 1920, 1080});
  const Image noise = Noise(1920, 1080, 99);
  for (int y = 0; y < noise.height; ++y) {
    for (int x = 0; x < noise.width; ++x) desktop->SetPixel(big, x, y, noise.At(x, y));
  }
  auto plugin = env.automation.Get();
  ASSERT_EQ(plugin->BindWindow(big, "normal", "normal", "normal", 0), 1);
  env.MarkBound(plugin, big);
  controls.SetText(control::编辑框_找图相似度, "0.5");  // nowhere near: every position is looked at
  for (int n = 1; n <= 4; ++n) SetCondition("找图", n, Picture(n));
  const auto monitor = MakePictureMonitor(env);
  const std::uint64_t reads_before = desktop->PixelReads();
  monitor->StartStop();
  // Stopped as soon as the pass has taken its frame, with its four searches still ahead: a
  // fixed wait would let a fast build finish the pass first.
  const auto waiting = Clock::now();
  while (desktop->PixelReads() == reads_before && Clock::now() - waiting < 10s) std::this_thread::sleep_for(1ms);
  ASSERT_GT(desktop->PixelReads(), reads_before) << "the pass began";
  const auto start = Clock::now();
  monitor->Stop();
  monitor->Shutdown();
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::printf("a stop during a held pass of four searches: ended after %.2f ms\n", ms);
  EXPECT_LT(Clock::now() - start, 5s);
  EXPECT_LT(LogMessages().size(), 4u) << "the pass ended where it was";
}

}  // namespace
}  // namespace qs::test
