// Searches end at once when the run that called them is asked to stop.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stop_token>
#include <thread>

#include "automation/noise_image.h"
#include "automation/search/colour_search.h"
#include "automation/search/picture_search.h"
#include "automation/sim/simulated_desktop.h"
#include "core/bmp_file.h"
#include "core/interruption.h"
#include "support/temp_dir.h"

namespace qs {
namespace {

using Clock = std::chrono::steady_clock;

// A picture of noise on a screen of noise at similarity 0.5 with the picture step's tolerance:
// the grey prefilter lets nearly every position through to thousands of probes, so the whole
// search takes seconds (see tools/bench/stop_benchmark). The picture is there, bottom right,
// so only a search cut short answers "not found".
TEST(SearchInterruption, AnAdversarialPictureSearchEndsSoonAfterTheStop) {
  Image screen = Noise(1920, 1080, 1);
  const Image picture = Noise(200, 200, 2);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) screen.At(1700 + x, 860 + y) = picture.At(x, y);
  }
  const std::vector<std::shared_ptr<const Picture>> pictures = {PreparePicture(picture)};
  std::stop_source stop;
  std::atomic<bool> started{false};
  std::optional<PictureMatch> match = PictureMatch{};
  Clock::time_point ended;
  std::thread search([&] {
    InterruptionScope scope(stop.get_token());
    PictureSearcher searcher;
    started = true;
    match = searcher.Find(screen, {0, 0, 1919, 1079}, pictures, 0x202020, 0.5, 0);
    ended = Clock::now();
  });
  while (!started) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const Clock::time_point asked = Clock::now();
  stop.request_stop();
  search.join();
  const auto latency = std::chrono::duration_cast<std::chrono::microseconds>(ended - asked);
  std::printf("picture search stopped %.3f ms after the request\n", static_cast<double>(latency.count()) / 1000.0);
  EXPECT_FALSE(match.has_value()) << "the search ran to its end instead of stopping";
  EXPECT_LT(latency, std::chrono::seconds(1)) << "generous: the aim is well under 100 ms";
}

// Without a stop the same searcher finds what it was cut short of (the searcher's buffers
// survive an interrupted search).
TEST(SearchInterruption, ASearcherStoppedOnceStillFindsLater) {
  Image screen = Noise(300, 200, 3);
  const Image picture = Noise(20, 20, 4);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) screen.At(250 + x, 150 + y) = picture.At(x, y);
  }
  const std::vector<std::shared_ptr<const Picture>> pictures = {PreparePicture(picture)};
  PictureSearcher searcher;
  std::stop_source stop;
  stop.request_stop();
  {
    InterruptionScope scope(stop.get_token());
    EXPECT_FALSE(searcher.Find(screen, {0, 0, 299, 199}, pictures, 0x202020, 0.5, 0).has_value());
    EXPECT_FALSE(searcher.Find(screen, {0, 0, 299, 199}, pictures, 0, 1.0, 0).has_value());
    EXPECT_EQ(FindColour(screen, {0, 0, 299, 199}, screen.At(0, 0), 1.0, 0), std::nullopt);
    EXPECT_EQ(FindColour(screen, {0, 0, 299, 199}, screen.At(150, 100), 1.0, 4), std::nullopt);
  }
  const std::optional<PictureMatch> found = searcher.Find(screen, {0, 0, 299, 199}, pictures, 0x202020, 0.5, 0);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->x, 250);
  EXPECT_EQ(found->y, 150);
  EXPECT_EQ(FindColour(screen, {0, 0, 299, 199}, screen.At(0, 0), 1.0, 0), (FoundPoint{0, 0}));
}

// The automation calls of a run that was asked to stop answer "not found" and capture nothing,
// whatever the screen shows; the same calls on a run going on work.
TEST(SearchInterruption, PixelCallsOfAStoppedRunFindAndCaptureNothing) {
  test::TempDir dir;
  auto desktop = std::make_shared<SimulatedDesktop>(800, 600);
  const WindowHandle window = desktop->AddWindow("w", {0, 0, 200, 100}, 0x102030);
  desktop->FillRect(window, 50, 40, 4, 3, 0xABCDEF);
  desktop->SetPixel(window, 51, 41, 0x000001);
  Image picture(4, 3, 0xABCDEF);
  picture.At(1, 1) = 0x000001;
  ASSERT_TRUE(WriteBmpFile(dir / "p.bmp", picture));
  auto plugin = desktop->CreateAutomation();
  plugin->BindWindow(window, "gdi", "normal", "normal", 0);
  plugin->SetPath(dir.Path().string());

  std::stop_source running;
  std::stop_source stopped;
  stopped.request_stop();
  struct Case {
    std::stop_token token;
    std::string colour, picture;
    int captured;
  };
  const std::vector<Case> cases = {
      {running.get_token(), "50|40", "0|50|40", 1},
      {stopped.get_token(), "-1|-1", "-1|-1|-1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token.stop_requested() ? "stopped" : "running");
    InterruptionScope scope(c.token);
    EXPECT_EQ(plugin->FindColorE(0, 0, 199, 99, "ABCDEF", 1.0, 0), c.colour);
    EXPECT_EQ(plugin->FindPicE(0, 0, 199, 99, "p.bmp", "000000", 1.0, 0), c.picture);
    std::filesystem::remove(dir / "shot.bmp");
    EXPECT_EQ(plugin->Capture(0, 0, 10, 10, (dir / "shot.bmp").string()), c.captured);
    EXPECT_EQ(std::filesystem::exists(dir / "shot.bmp"), c.captured == 1);
    EXPECT_EQ(plugin->CaptureImage(0, 0, 10, 10).has_value(), c.captured == 1);
  }
}

}  // namespace
}  // namespace qs
