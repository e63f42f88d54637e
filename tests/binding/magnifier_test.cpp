/*
 * Tests the magnifier in two layers. The plain functions are given points and images directly:
 * where the window goes, what its texts say, how pixels are enlarged and how arrow keys move the
 * pointer. The fixture then runs a whole Refresh, which takes the pointer and pixels from a
 * simulated desktop and fills the labels, the status line, the enlarged view and the colour
 * swatch.
 */
#include "binding/magnifier.h"

#include <gtest/gtest.h>

#include "automation/sim/simulated_desktop.h"
#include "core/control_names.h"
#include "core/main_window_controls.h"
#include "core/window_tables.h"
#include "runner/runner_fixture.h"

namespace qs {
namespace {

constexpr int kScreenWidth = 1920;
constexpr int kWindowWidth = 320;
constexpr ScreenPoint kLeft{0, 0};
// The right-hand place is x = 1920 - 320 = 1600, so the window ends flush with the screen's edge.
constexpr ScreenPoint kRight{kScreenWidth - kWindowWidth, 0};

// The window changes sides only when the pointer enters the 300 x 300 corner it occupies. Both
// limits are strict: on the right the corner begins after 1920 - 300 = 1620, so 1621 moves the
// window and 1620 does not.
TEST(MagnifierPlaceTest, LeavesTheCornerThePointerComesNear) {
  struct Case {
    ScreenPoint place, pointer, expected;
  };
  const std::vector<Case> cases = {
      {kLeft, {299, 299}, kRight},                                  // inside the top-left 300 x 300
      {kLeft, {300, 10}, kLeft},                                    // just outside it
      {kLeft, {10, 300}, kLeft},                                    // below it
      {kRight, {1621, 299}, kLeft},                                 // within 300 of the right edge, above y = 300
      {kRight, {1620, 10}, kRight},                                 // exactly 300 from the edge: not within
      {kRight, {1800, 300}, kRight}, {kRight, {800, 500}, kRight},  // elsewhere it stays where it is
      {kLeft, {800, 500}, kLeft},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pointer.x) + "," + std::to_string(c.pointer.y));
    const ScreenPoint place = MagnifierPlace(c.place, c.pointer, kScreenWidth, kWindowWidth);
    EXPECT_EQ(place.x, c.expected.x);
    EXPECT_EQ(place.y, c.expected.y);
  }
  // A screen narrower than 600: both rules hold at once, and the second one wins.
  const ScreenPoint narrow = MagnifierPlace(kRight, {250, 10}, 500, kWindowWidth);
  // On a screen 500 wide, x = 250 is below 300 and also above 500 - 300 = 200. The first rule
  // alone would give 500 - 320 = 180; the second puts the window back at 0.
  EXPECT_EQ(narrow.x, 0);
}

// Window coordinates are the pointer less the origin and may be negative: 20 - 100 = -80 for a
// pointer left of the window. Colours are padded to six digits, so black reads 000000, and the
// status line keeps its two leading spaces.
TEST(MagnifierReadoutTest, CoordinatesInWindowAndScreenTermsAndTheColour) {
  struct Case {
    ScreenPoint pointer, origin;
    std::uint32_t colour;
    const char *window, *screen, *colour_text, *status;
  };
  const std::vector<Case> cases = {
      {{500, 300},
       {100, 50},
       0x05A0FF,
       "窗口坐标:400,250",
       "屏幕坐标:500,300",
       "颜色:05A0FF",
       "  窗口坐标:400,250 屏幕坐标:500,300 颜色:05A0FF"},
      {{20, 10},
       {100, 50},
       0x000000,
       "窗口坐标:-80,-40",
       "屏幕坐标:20,10",
       "颜色:000000",
       "  窗口坐标:-80,-40 屏幕坐标:20,10 颜色:000000"},
      {{7, 8},
       {0, 0},
       0xFFFFFF,
       "窗口坐标:7,8",
       "屏幕坐标:7,8",
       "颜色:FFFFFF",
       "  窗口坐标:7,8 屏幕坐标:7,8 颜色:FFFFFF"},
  };
  for (const Case& c : cases) {
    const MagnifierTexts texts = MagnifierReadout(c.pointer, c.origin, c.colour);
    EXPECT_EQ(texts.window_point, c.window);
    EXPECT_EQ(texts.screen_point, c.screen);
    EXPECT_EQ(texts.colour, c.colour_text);
    EXPECT_EQ(texts.status, c.status);
  }
}

// Outside the cross, view pixel (x, y) is source pixel (x / 10, y / 10) in whole numbers: (199,
// 199) comes from (19, 19).
TEST(MagnifiedViewTest, TenfoldBlocksWithoutSmoothingAndACrossOnThePointersPixel) {
  Image around(kMagnifiedSpan, kMagnifiedSpan, 0xFFFFFF);
  // A span of 20 has no middle pixel; the pointer's one is at index 10, with ten pixels before it
  // and nine after it.
  around.At(10, 10) = 0xFF0000;  // the pointer's pixel
  around.At(0, 0) = 0x00FF00;
  around.At(19, 19) = 0x0000FF;
  const Image view = MagnifiedView(around);
  ASSERT_EQ(view.width, 200);
  ASSERT_EQ(view.height, 200);
  EXPECT_EQ(view.At(0, 0), 0x00FF00u);
  EXPECT_EQ(view.At(9, 9), 0x00FF00u) << "a whole 10 x 10 block, not blended";
  // The first pixel of the next block, still white: the green block ends at 9.
  EXPECT_EQ(view.At(10, 10), 0xFFFFFFu);
  EXPECT_EQ(view.At(199, 199), 0x0000FFu);
  EXPECT_EQ(view.At(190, 190), 0x0000FFu);
  EXPECT_EQ(view.At(101, 101), 0xFF0000u) << "the pointer's block starts at (100, 100)";
  // The cross: y = 105 from x = 95 to 115, x = 105 from y = 95 to 115.
  for (int i = 95; i <= 115; ++i) {
    // Each arm is 21 pixels long and black, centred on (105, 105) within the pointer's block of
    // 100 to 109.
    EXPECT_EQ(view.At(i, 105), 0u) << i;
    EXPECT_EQ(view.At(105, i), 0u) << i;
  }
  // One pixel past the ends of the arms the picture is untouched. The check at (104, 104) shows
  // that the arms are one pixel thick and leave the pointer's colour visible beside them.
  EXPECT_EQ(view.At(94, 105), 0xFFFFFFu);
  EXPECT_EQ(view.At(116, 105), 0xFFFFFFu);
  EXPECT_EQ(view.At(105, 116), 0xFFFFFFu);
  EXPECT_EQ(view.At(104, 104), 0xFF0000u);
}

// The numbers are Windows virtual-key codes: 37 left, 38 up, 39 right, 40 down. Another key, here
// 65, leaves the point where it was.
TEST(NudgedPointerTest, EachArrowMovesOnePixel) {
  const ScreenPoint from{100, 200};
  const std::vector<std::pair<int, ScreenPoint>> cases = {
      {37, {99, 200}}, {39, {101, 200}}, {38, {100, 199}}, {40, {100, 201}}, {65, {100, 200}}};
  for (const auto& [vk, expected] : cases) {
    const ScreenPoint to = NudgedPointer(from, vk);
    EXPECT_EQ(to.x, expected.x) << vk;
    EXPECT_EQ(to.y, expected.y) << vk;
  }
}

// `magnifier` is declared last because it is built from the environment, controls and pictures
// above it; the tests read its output from those same objects.
class MagnifierRefreshTest : public ::testing::Test {
 protected:
  std::shared_ptr<SimulatedDesktop> desktop = std::make_shared<SimulatedDesktop>(640, 480);
  WindowHandle window = desktop->AddWindow("游戏", {100, 50, 200, 100}, 0x123456);
  ControlModel main_controls{"主窗口", MainWindowControls()};
  test::CountingSound sound;
  test::RecordingMessages messages;
  RunnerEnvironment env{main_controls, *desktop, sound, messages, "."};
  ControlModel controls{"放大镜窗口", MagnifierWindowSpec().controls};
  PictureModel view;
  PictureModel swatch;
  Magnifier magnifier{env, controls, view, swatch};
};

// The pointer at (130, 70) is client (30, 20) of the window at (100, 50). The argument of Refresh
// is an origin used only when no window is bound: the first call passes (5, 5), which would give
// 125,65, and the bound window wins.
TEST_F(MagnifierRefreshTest, ShowsThePixelsTextsAndStatusForThePointer) {
  desktop->SetPixel(window, 400, 250, 0x05A0FF);  // outside: clipped away, never painted
  desktop->SetPixel(window, 30, 20, 0x05A0FF);
  desktop->SetPointer({130, 70});
  env.bound_window.store(window);
  magnifier.Refresh(ScreenPoint{5, 5});
  EXPECT_EQ(controls.Text(control::标签_坐标), "窗口坐标:30,20") << "from the bound window's client area";
  EXPECT_EQ(controls.Text(control::标签_坐标2), "屏幕坐标:130,70");
  EXPECT_EQ(controls.Text(control::标签_当前颜色), "颜色:05A0FF");
  EXPECT_EQ(main_controls.Text(control::标签_状态), "  窗口坐标:30,20 屏幕坐标:130,70 颜色:05A0FF");
  ASSERT_TRUE(swatch.Picture());
  EXPECT_EQ(swatch.Picture()->At(0, 0), 0x05A0FFu);
  ASSERT_TRUE(view.Picture());
  EXPECT_EQ(view.Picture()->At(101, 101), 0x05A0FFu);
  // The view's corner shows the pixel ten to the left and ten above the pointer, screen (120, 60),
  // which is still inside the window.
  EXPECT_EQ(view.Picture()->At(0, 0), 0x123456u);

  // With no bound window the given origin counts, 130 - 100 and 70 - 60. Without either, the
  // origin is (0, 0).
  env.bound_window.store(0);
  magnifier.Refresh(ScreenPoint{100, 60});
  EXPECT_EQ(controls.Text(control::标签_坐标), "窗口坐标:30,10") << "from the program's own focused window";
  magnifier.Refresh(std::nullopt);
  EXPECT_EQ(controls.Text(control::标签_坐标), "窗口坐标:130,70") << "none: the screen position itself";
}

// Square pixel (x, y) shows the screen at pointer + (x - 10, y - 10). For the pointer at (639, 0),
// (11, 9) is screen (640, -1), off the screen and black, while (9, 10) is (638, 0) and white. The
// square keeps its full size at the edges, so the pointer's pixel does not shift.
TEST_F(MagnifierRefreshTest, PartsOffTheScreenAreBlackAndThePointerStaysAtTheCentre) {
  desktop->RemoveWindow(window);
  desktop->AddWindow("全屏", {0, 0, 640, 480}, 0xFFFFFF);
  struct Case {
    ScreenPoint pointer;
    ScreenPoint black, white;  // one pixel of each in the 20 x 20 square
  };
  const std::vector<Case> cases = {
      {{0, 0}, {9, 9}, {10, 10}},
      {{639, 479}, {11, 11}, {10, 10}},
      {{639, 0}, {11, 9}, {9, 10}},
  };
  for (const Case& c : cases) {
    const Image around = PixelsAround(*desktop, c.pointer);
    ASSERT_EQ(around.width, kMagnifiedSpan);
    ASSERT_EQ(around.height, kMagnifiedSpan);
    EXPECT_EQ(around.At(c.black.x, c.black.y), 0u);
    EXPECT_EQ(around.At(c.white.x, c.white.y), 0xFFFFFFu);
  }
}

// The last valid row of a screen 480 high is 479, so a move to 480 stops there, and -1 becomes 0.
// Each axis is limited by itself.
TEST(SimulatedPointerTest, MovingThePointerStopsAtTheScreensEdge) {
  SimulatedDesktop desktop(640, 480);
  desktop.MovePointer({10, 20});
  EXPECT_EQ(desktop.CursorPosition().x, 10);
  EXPECT_EQ(desktop.CursorPosition().y, 20);
  desktop.MovePointer({-1, 480});
  EXPECT_EQ(desktop.CursorPosition().x, 0);
  EXPECT_EQ(desktop.CursorPosition().y, 479);
}

}  // namespace
}  // namespace qs
