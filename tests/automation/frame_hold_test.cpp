// A frame held by one thread: the pixel calls inside it answer exactly what fresh calls would
// have answered at the moment of the hold, from one read, and nobody else sees it.
#include "automation/frame_hold.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "automation/noise_image.h"
#include "automation/sim/simulated_desktop.h"
#include "core/bmp_file.h"
#include "core/file_io.h"
#include "support/temp_dir.h"

namespace qs {
namespace {

using Call = std::function<std::string(AutomationPlugin&)>;

class FrameHoldTest : public testing::Test {
 protected:
  FrameHoldTest() {
    window_ = desktop_->AddWindow("w", {100, 50, 400, 300}, 0x808080);
    // Noise in the lower half, so that the searches' prefilters have work to do.
    const Image noise = Noise(400, 150, 7);
    Put(noise, 0, 150);
    // One picture twice (the directions pick different copies), one with a transparent
    // border, one cut by the window's right edge, one copy of a picture with a few pixels off.
    const Image twice = Noise(12, 9, 11);
    Put(twice, 20, 30);
    Put(twice, 300, 200);
    Image framed = Noise(10, 10, 13);
    for (int i = 0; i < 10; ++i) framed.At(i, 0) = framed.At(i, 9) = framed.At(0, i) = framed.At(9, i) = 0x00FF00;
    Image hole = framed;
    for (int y = 1; y < 9; ++y) hole.At(1, y) = 0x00FF00;  // a transparent column more
    Put(hole, 150, 60);
    const Image edge = Noise(16, 16, 17);
    Put(edge, 390, 100);
    Image nearly = Noise(20, 20, 19);
    const Image copy = nearly;
    for (int i = 0; i < 20; i += 3) nearly.At(i, i) ^= 0xFFFFFF;
    Put(nearly, 60, 220);
    desktop_->SetPixel(window_, 0, 0, 0x123456);
    desktop_->SetPixel(window_, 399, 299, 0x654321);
    WriteBmpFile(dir_ / "twice.bmp", twice);
    WriteBmpFile(dir_ / "framed.bmp", framed);
    WriteBmpFile(dir_ / "edge.bmp", edge);
    WriteBmpFile(dir_ / "nearly.bmp", copy);
    plugin_->SetPath(dir_.Path().string());
  }

  void Put(const Image& picture, int x, int y) {
    for (int py = 0; py < picture.height; ++py) {
      for (int px = 0; px < picture.width; ++px) desktop_->SetPixel(window_, x + px, y + py, picture.At(px, py));
    }
  }

  // Calls of every kind, at the edges of the bounds and beyond them.
  std::vector<Call> Calls() const {
    std::vector<Call> calls;
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {399, 299}, {25, 35}, {-1, 5}, {400, 0}}) {
      calls.push_back([x, y](AutomationPlugin& p) { return p.GetColor(x, y); });
    }
    for (int direction = 0; direction <= 4; ++direction) {
      calls.push_back(
          [direction](AutomationPlugin& p) { return p.FindColorE(-1, -1, 1, 1, "123456", 1.0, direction); });
      calls.push_back(
          [direction](AutomationPlugin& p) { return p.FindColorE(398, 298, 400, 300, "654321", 0.9, direction); });
      calls.push_back(
          [direction](AutomationPlugin& p) { return p.FindColorE(0, 0, 399, 299, "808080", 1.0, direction); });
    }
    // Searches of one region follow each other, as a monitor's pass makes them.
    for (const PixelRegion r : {PixelRegion{-10, -10, 420, 320}, PixelRegion{100, 50, 360, 260}}) {
      for (int direction = 0; direction <= 3; ++direction) {
        for (const char* names :
             {"twice.bmp", "framed.bmp", "edge.bmp", "missing.bmp|nearly.bmp", "framed.bmp|twice.bmp"}) {
          for (const double similarity : {1.0, 0.9, 0.5}) {
            for (const char* tolerance : {"000000", "202020"}) {
              calls.push_back([=](AutomationPlugin& p) {
                return p.FindPicE(r.x1, r.y1, r.x2, r.y2, names, tolerance, similarity, direction);
              });
            }
          }
        }
      }
    }
    calls.push_back([this](AutomationPlugin& p) { return CaptureBytes(p, 390, 290, 410, 310); });
    calls.push_back([this](AutomationPlugin& p) { return CaptureBytes(p, 10, 20, 60, 45); });
    return calls;
  }

  std::string CaptureBytes(AutomationPlugin& plugin, int x1, int y1, int x2, int y2) const {
    const std::filesystem::path file = dir_ / "capture.bmp";
    std::filesystem::remove(file);
    const int done = plugin.Capture(x1, y1, x2, y2, file.string());
    return std::to_string(done) + ReadFileBytes(file).value_or("");
  }

  std::vector<std::string> Answers(AutomationPlugin& plugin) const {
    std::vector<std::string> answers;
    for (const Call& call : Calls()) answers.push_back(call(plugin));
    return answers;
  }

  test::TempDir dir_;
  std::shared_ptr<SimulatedDesktop> desktop_ = std::make_shared<SimulatedDesktop>(1920, 1080);
  std::shared_ptr<AutomationPlugin> plugin_ = desktop_->CreateAutomation();
  WindowHandle window_ = 0;
};

TEST_F(FrameHoldTest, HeldCallsAnswerAsFreshOnesFromOneRead) {
  ASSERT_EQ(plugin_->BindWindow(window_, "gdi", "normal", "normal", 0), 1);
  const std::vector<std::string> fresh = Answers(*plugin_);
  const std::uint64_t reads = desktop_->PixelReads();
  std::vector<std::string> held;
  {
    // Beyond the window on every side: what lies outside reads as a fresh call reads it.
    const FrameHold frame(plugin_, {-20, -20, 430, 330});
    held = Answers(*plugin_);
  }
  EXPECT_EQ(held, fresh);
  EXPECT_EQ(desktop_->PixelReads() - reads, 1u) << "the hold read once, the calls not at all";
}

TEST_F(FrameHoldTest, UnboundScreenReadsMatchFreshOnesToo) {
  // Unbound: the screen, black where no window is; the frame covers the window and beyond.
  const std::vector<Call> calls = {
      [](AutomationPlugin& p) { return p.GetColor(100, 50); },
      [](AutomationPlugin& p) { return p.GetColor(99, 49); },
      [](AutomationPlugin& p) { return p.FindColorE(95, 45, 105, 55, "123456", 1.0, 4); },
      [](AutomationPlugin& p) { return p.FindPicE(80, 30, 520, 370, "twice.bmp", "000000", 1.0, 3); },
      [](AutomationPlugin& p) { return p.FindPicE(80, 30, 520, 370, "framed.bmp|edge.bmp", "202020", 0.9, 0); },
  };
  std::vector<std::string> fresh;
  for (const Call& call : calls) fresh.push_back(call(*plugin_));
  const std::uint64_t reads = desktop_->PixelReads();
  std::vector<std::string> held;
  {
    const FrameHold frame(plugin_, {80, 30, 520, 370});
    for (const Call& call : calls) held.push_back(call(*plugin_));
  }
  EXPECT_EQ(held, fresh);
  EXPECT_EQ(desktop_->PixelReads() - reads, 1u);
}

// What the frame shows is the moment of the hold: only its own thread sees it, and calls
// beyond it, or after the release, read the window as it is now.
TEST_F(FrameHoldTest, OnlyTheHoldingThreadSeesTheFrameAndOnlyInsideIt) {
  ASSERT_EQ(plugin_->BindWindow(window_, "gdi", "normal", "normal", 0), 1);
  desktop_->SetPixel(window_, 5, 5, 0x111111);
  desktop_->SetPixel(window_, 50, 50, 0x111111);
  std::optional<FrameHold> frame;
  frame.emplace(plugin_, PixelRegion{0, 0, 9, 9});
  desktop_->SetPixel(window_, 5, 5, 0x222222);
  desktop_->SetPixel(window_, 50, 50, 0x222222);
  EXPECT_EQ(plugin_->GetColor(5, 5), "111111");
  EXPECT_EQ(plugin_->FindColorE(0, 0, 9, 9, "111111", 1.0, 0), "5|5");
  EXPECT_EQ(plugin_->GetColor(50, 50), "222222") << "outside the frame";
  EXPECT_EQ(plugin_->FindColorE(0, 0, 10, 10, "222222", 1.0, 0), "5|5") << "reaching beyond the frame";
  std::string other;
  std::thread([&] { other = plugin_->GetColor(5, 5); }).join();
  EXPECT_EQ(other, "222222") << "another thread";
  const auto second = desktop_->CreateAutomation();
  EXPECT_EQ(second->GetColor(5, 5), "222222") << "another object";
  frame.reset();
  EXPECT_EQ(plugin_->GetColor(5, 5), "222222") << "after the release";
  // A new hold replaces the old one; a hold whose corners are the wrong way round holds nothing.
  plugin_->HoldFrame(0, 0, 9, 9);
  desktop_->SetPixel(window_, 5, 5, 0x333333);
  plugin_->HoldFrame(4, 4, 6, 6);
  EXPECT_EQ(plugin_->GetColor(5, 5), "333333");
  EXPECT_EQ(plugin_->HoldFrame(9, 9, 0, 0), 0);
  desktop_->SetPixel(window_, 5, 5, 0x444444);
  EXPECT_EQ(plugin_->GetColor(5, 5), "444444");
  plugin_->ReleaseFrame();
}

// Each hold reads anew, and the searches of a new frame see its pixels, not what the
// searches of the frame before prepared.
TEST_F(FrameHoldTest, EachHoldSearchesItsOwnPixels) {
  ASSERT_EQ(plugin_->BindWindow(window_, "gdi", "normal", "normal", 0), 1);
  const Image twice = Noise(12, 9, 11);
  for (const char* tolerance : {"000000", "202020"}) {
    SCOPED_TRACE(tolerance);
    Put(twice, 20, 30);
    {
      const FrameHold frame(plugin_, {0, 0, 399, 299});
      EXPECT_EQ(plugin_->FindPicE(0, 0, 399, 299, "twice.bmp", tolerance, 0.9, 0), "0|20|30");
    }
    Put(Noise(12, 9, 21), 20, 30);  // gone from there
    const FrameHold frame(plugin_, {0, 0, 399, 299});
    EXPECT_EQ(plugin_->FindPicE(0, 0, 399, 299, "twice.bmp", tolerance, 0.9, 0), "0|300|200");
    EXPECT_EQ(plugin_->FindPicE(0, 0, 399, 299, "twice.bmp", tolerance, 0.9, 0), "0|300|200");
  }
}

// Holds of one rectangle one after the other, as a monitor makes them: the searches of each
// frame repeat only what changed since the frame before, and answer as fresh calls do,
// whether the window changed nowhere, near what was found, or where nothing was.
TEST_F(FrameHoldTest, HoldsOneAfterAnotherAnswerAsFreshCallsWhateverChangedBetween) {
  ASSERT_EQ(plugin_->BindWindow(window_, "gdi", "normal", "normal", 0), 1);
  const Image twice = Noise(12, 9, 11);
  const std::vector<std::function<void()>> changes = {
      [] {},                                                     // nothing
      [&] { desktop_->SetPixel(window_, 25, 33, 0x000000); },    // inside the first copy
      [&] { Put(twice, 20, 30); },                               // put right again
      [&] { Put(Noise(12, 9, 23), 300, 200); },                  // the second copy gone
      [&] { Put(twice, 200, 10); },                              // a copy before the others
      [&] { desktop_->SetPixel(window_, 399, 299, 0x000000); },  // far from everything
      [&] { Put(Noise(20, 20, 29), 55, 215); },                  // over the near copy
      [&] { desktop_->SetPixel(window_, 0, 0, 0x000000); },      // the corner the colours find
  };
  for (const auto& change : changes) {
    change();
    const std::vector<std::string> fresh = Answers(*plugin_);
    const FrameHold frame(plugin_, {0, 0, 399, 299});
    EXPECT_EQ(Answers(*plugin_), fresh);
  }
}

TEST_F(FrameHoldTest, AHeldFrameOfAVanishedWindowAnswersAsAFreshCallWould) {
  ASSERT_EQ(plugin_->BindWindow(window_, "gdi", "normal", "normal", 0), 1);
  desktop_->RemoveWindow(window_);
  const std::vector<std::string> fresh = {plugin_->GetColor(5, 5), plugin_->FindColorE(0, 0, 9, 9, "808080", 1.0, 0),
                                          plugin_->FindPicE(0, 0, 399, 299, "twice.bmp", "000000", 1.0, 0)};
  const FrameHold frame(plugin_, {0, 0, 399, 299});
  const std::vector<std::string> held = {plugin_->GetColor(5, 5), plugin_->FindColorE(0, 0, 9, 9, "808080", 1.0, 0),
                                         plugin_->FindPicE(0, 0, 399, 299, "twice.bmp", "000000", 1.0, 0)};
  EXPECT_EQ(held, fresh);
  EXPECT_EQ(fresh, (std::vector<std::string>{"000000", "-1|-1", "-1|-1|-1"}));
}

TEST(CombinedRegionTest, CombinesWhatLiesCloseAndKeepsFarPointsApart) {
  struct Case {
    const char* name;
    std::vector<PixelRegion> regions;
    std::optional<PixelRegion> expected;
  };
  const PixelRegion search{0, 0, 1999, 1999};
  const std::vector<Case> cases = {
      {"nothing", {}, std::nullopt},
      {"one region", {{5, 5, 7, 7}}, PixelRegion{5, 5, 7, 7}},
      {"neighbouring points", {{9, 9, 11, 11}, {99, 9, 101, 11}, {9, 99, 11, 101}}, PixelRegion{9, 9, 101, 101}},
      {"one search rectangle four times", {search, search, search, search}, search},
      {"opposite corners of a large window", {{0, 0, 2, 2}, {1917, 1077, 1919, 1079}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CombinedRegion(c.regions), c.expected);
  }
}

}  // namespace
}  // namespace qs
