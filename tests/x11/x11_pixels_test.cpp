// Colours, pictures and captures in each display mode, covered and partly off the screen.
// clang-format off
#include "x11/x11_fixture.h"  // first: gtest before Xlib
// clang-format on

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "automation/x11/x11_automation.h"
#include "core/bmp_file.h"

namespace qs::testing_x11 {
namespace {

constexpr std::uint32_t kFill = 0x336699;
constexpr std::uint32_t kMark = 0xE01020;

class X11PixelsTest : public X11Test {
 protected:
  // A window showing kFill with a 10x10 kMark square at (100, 50).
  std::unique_ptr<TestWindow> MarkedWindow(int x, int y) {
    auto window = MakeWindow(x, y, 300, 200, kFill);
    window->Fill(100, 50, 10, 10, kMark);
    return window;
  }
};

TEST_F(X11PixelsTest, BackgroundModesReadACoveredWindowNormalReadsTheScreen) {
  auto window = MarkedWindow(100, 100);
  auto cover = MakeWindow(50, 50, 500, 400, 0x000000, "cover");
  for (const char* mode : {"gdi", "gdi2", "dx", "dx3", "dx2"}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(plugin_->BindWindow(window->Id(), mode, "normal", "normal", 0), 1);
    // The redirected window gets its contents when it repaints after the binding.
    EXPECT_TRUE(WaitFor([&] { return plugin_->GetColor(105, 55) == "E01020"; })) << plugin_->GetColor(105, 55);
    EXPECT_EQ(plugin_->GetColor(0, 0), "336699");
    EXPECT_EQ(plugin_->GetColor(299, 199), "336699");
    EXPECT_EQ(plugin_->GetColor(300, 10), "000000");  // outside the window
    EXPECT_EQ(plugin_->FindColorE(0, 0, 299, 199, "E01020", 1.0, 0), "100|50");
    EXPECT_EQ(plugin_->FindColorE(0, 0, 299, 199, "E01020", 1.0, 3), "109|59");
  }
  ASSERT_EQ(plugin_->BindWindow(window->Id(), "normal", "normal", "normal", 0), 1);
  EXPECT_EQ(plugin_->GetColor(105, 55), "000000");  // what the screen shows there: the cover
  EXPECT_EQ(plugin_->FindColorE(0, 0, 299, 199, "E01020", 1.0, 0), "-1|-1");
}

TEST_F(X11PixelsTest, BackgroundModesReadTheWindowPartOffTheScreen) {
  auto window = MarkedWindow(kScreenWidth - 150, 300);  // the mark at x 100..109 lies on the screen,
  window->Fill(200, 50, 10, 10, kMark);                 // this one past its edge
  ASSERT_EQ(plugin_->BindWindow(window->Id(), "dx2", "normal", "normal", 0), 1);
  EXPECT_TRUE(WaitFor([&] { return plugin_->GetColor(205, 55) == "E01020"; })) << plugin_->GetColor(205, 55);
  EXPECT_EQ(plugin_->GetColor(290, 190), "336699");
  EXPECT_EQ(plugin_->FindColorE(150, 0, 299, 199, "E01020", 1.0, 0), "200|50");
  ASSERT_EQ(plugin_->BindWindow(window->Id(), "normal", "normal", "normal", 0), 1);
  EXPECT_EQ(plugin_->GetColor(105, 55), "E01020");
  EXPECT_EQ(plugin_->GetColor(205, 55), "000000");  // not on the screen
}

// A frame the automation object holds answers as fresh calls do, in each kind of display mode,
// where the window lies partly off the screen and beyond its edges.
TEST_F(X11PixelsTest, AHeldFrameAnswersAsFreshCalls) {
  auto window = MarkedWindow(kScreenWidth - 150, 300);
  window->Fill(200, 50, 10, 10, kMark);  // past the screen's edge
  const auto answers = [&] {
    return std::vector<std::string>{
        plugin_->GetColor(105, 55),
        plugin_->GetColor(205, 55),
        plugin_->GetColor(300, 10),
        plugin_->FindColorE(0, 0, 299, 199, "E01020", 1.0, 0),
        plugin_->FindColorE(0, 0, 299, 199, "E01020", 1.0, 3),
        plugin_->FindColorE(-1, -1, 1, 1, "336699", 0.9, 4),
        plugin_->FindColorE(204, 54, 206, 56, "E01020", 1.0, 4),
    };
  };
  for (const char* mode : {"normal", "dx2"}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(plugin_->BindWindow(window->Id(), mode, "normal", "normal", 0), 1);
    if (std::string(mode) != "normal") {
      ASSERT_TRUE(WaitFor([&] { return plugin_->GetColor(205, 55) == "E01020"; })) << plugin_->GetColor(205, 55);
    }
    const std::vector<std::string> fresh = answers();
    ASSERT_EQ(plugin_->HoldFrame(-10, -10, 310, 210), 1);
    EXPECT_EQ(answers(), fresh);
    plugin_->ReleaseFrame();
    EXPECT_EQ(fresh[0], "E01020");
  }
}

TEST_F(X11PixelsTest, FindPicAndCaptureWithPictureFiles) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qingsuo-x11-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  // A 32x32 picture: four quadrants.
  Image picture(32, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) picture.At(x, y) = (x < 16 ? 0xFF0000u : 0x00FF00u) | (y < 16 ? 0x0000FFu : 0u);
  }
  ASSERT_TRUE(WriteBmpFile(folder / "quad.bmp", picture));
  auto window = MakeWindow(200, 200, 400, 300, 0x101010);
  window->Fill(250, 120, 16, 16, 0xFF00FF);
  window->Fill(266, 120, 16, 16, 0x00FFFF);
  window->Fill(250, 136, 16, 16, 0xFF0000);
  window->Fill(266, 136, 16, 16, 0x00FF00);
  auto cover = MakeWindow(0, 0, 800, 600, 0x000000, "cover");
  ASSERT_EQ(plugin_->BindWindow(window->Id(), "gdi", "normal", "normal", 0), 1);
  ASSERT_EQ(plugin_->SetPath(folder.string() + "/"), 1);
  EXPECT_EQ(plugin_->MatchPicName("*.bmp"), "quad.bmp");
  EXPECT_TRUE(WaitFor([&] {
    return plugin_->FindPicE(0, 0, 399, 299, "none.bmp|quad.bmp", "000000", 1.0, 0) == "1|250|120";
  })) << plugin_->FindPicE(0, 0, 399, 299, "none.bmp|quad.bmp", "000000", 1.0, 0);
  EXPECT_EQ(plugin_->FindPicE(0, 0, 260, 130, "quad.bmp", "000000", 1.0, 0), "-1|-1|-1");  // cut by the region
  EXPECT_EQ(plugin_->FindPicE(0, 0, 399, 299, "none.bmp", "000000", 1.0, 0), "-1|-1|-1");
  const std::filesystem::path shot = folder / "shot.bmp";
  ASSERT_EQ(plugin_->Capture(240, 110, 300, 160, shot.string()), 1);
  const std::optional<Image> read = ReadBmpFile(shot);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->width, 60);
  EXPECT_EQ(read->height, 50);
  EXPECT_EQ(read->At(0, 0), 0x101010u);
  EXPECT_EQ(read->At(10, 10), 0xFF00FFu);
  EXPECT_EQ(read->At(59, 49), 0x101010u);
  EXPECT_EQ(plugin_->Capture(10, 10, 10, 20, shot.string()), 0);  // empty rectangle
  std::filesystem::remove_all(folder);
}

// Shared memory and plain requests read the same pixels; whole screen and regions.
TEST_F(X11PixelsTest, ScreenCaptureWithAndWithoutSharedMemory) {
  auto window = MarkedWindow(kScreenWidth - 300, kScreenHeight - 200);
  const Image whole = platform_->CaptureScreen();
  ASSERT_EQ(whole.width, kScreenWidth);
  ASSERT_EQ(whole.height, kScreenHeight);
  EXPECT_EQ(whole.At(kScreenWidth - 200, kScreenHeight - 150), kMark);
  EXPECT_EQ(whole.At(kScreenWidth - 1, kScreenHeight - 1), kFill);
  const Image region = platform_->CaptureScreen(ScreenRect{kScreenWidth - 250, kScreenHeight - 180, 400, 100});
  EXPECT_EQ(region.width, 250);  // clipped to the screen
  EXPECT_EQ(region.height, 100);
  EXPECT_EQ(region.At(50, 30), kMark);
  EXPECT_TRUE(platform_->CaptureScreen(ScreenRect{kScreenWidth, 0, 10, 10}).Empty());
  auto& automation = dynamic_cast<x11::X11Automation&>(*plugin_);
  const Image shared = automation.CaptureArea(kScreenWidth - 320, kScreenHeight - 220, 400, 300);
  automation.SetUseShm(false);
  const Image plain = automation.CaptureArea(kScreenWidth - 320, kScreenHeight - 220, 400, 300);
  EXPECT_EQ(shared.pixels, plain.pixels);
  EXPECT_EQ(plain.At(120, 70), kMark);
  EXPECT_EQ(plain.At(399, 299), 0u);  // past the screen: black
}

}  // namespace
}  // namespace qs::testing_x11
