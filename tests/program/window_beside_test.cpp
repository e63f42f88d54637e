#include "app/program/window_beside.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qs {
namespace {

constexpr int kWidth = 314;  // the debug window with a frame around it
constexpr int kHeight = 254;

// The top band of a main window (title bar, binding buttons, tab bar).
ScreenRect TopOf(const ScreenRect& main) { return {main.x, main.y, main.width, 110}; }

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(WindowBesideTest, OpensBesideTheMainWindowWhereThereIsRoomOnItsScreen) {
  struct Case {
    std::string what;
    ScreenRect screen;
    ScreenRect main;
    ScreenPoint expected;
  };
  const std::vector<Case> cases = {
      {"right of it, tops lined up", {0, 0, 1280, 1024}, {50, 50, 302, 540}, {352, 50}},
      {"left of it at the right edge", {0, 0, 1280, 1024}, {960, 50, 302, 540}, {646, 50}},
      {"below it when it spans the width", {0, 0, 800, 600}, {0, 0, 800, 300}, {0, 300}},
      {"above it when it spans the lower half", {0, 0, 800, 600}, {0, 300, 800, 300}, {0, 46}},
      {"on the main window's own screen", {1280, 0, 1920, 1080}, {1300, 100, 302, 540}, {1602, 100}},
      {"moved up into the screen beside a low window", {0, 0, 1280, 1024}, {50, 850, 302, 540}, {352, 770}},
      {"into the screen beside a window partly off it", {0, 0, 1280, 1024}, {-200, -40, 302, 540}, {102, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScreenPoint place = PlaceBeside(c.screen, c.main, TopOf(c.main), kWidth, kHeight);
    EXPECT_EQ(place.x, c.expected.x);
    EXPECT_EQ(place.y, c.expected.y);
    EXPECT_FALSE(Overlap({place.x, place.y, kWidth, kHeight}, c.main));
  }
}

TEST(WindowBesideTest, WithoutRoomItCoversTheLeastAndNeverTheTopBandWhereItCanAvoidIt) {
  // The main window fills the middle of a small screen: every place covers some of it.
  const ScreenRect screen{0, 0, 800, 600};
  const ScreenRect main{250, 30, 302, 540};
  const ScreenPoint place = PlaceBeside(screen, main, TopOf(main), kWidth, kHeight);
  // Lower left: 64 columns of the main window's lower part, nothing of its top band.
  EXPECT_EQ(place.x, 0);
  EXPECT_EQ(place.y, 346);

  // A main window as tall as the screen: the window lies over its lower part, not its top.
  const ScreenRect tall{0, 0, 700, 600};
  const ScreenPoint low = PlaceBeside(screen, tall, TopOf(tall), kWidth, kHeight);
  EXPECT_FALSE(Overlap({low.x, low.y, kWidth, kHeight}, TopOf(tall)));
  EXPECT_EQ(low.x, 800 - kWidth) << "as much of it as can be off the main window";

  // A window larger than the screen starts at the screen's corner.
  const ScreenPoint big = PlaceBeside({100, 0, 200, 200}, {100, 0, 100, 100}, {100, 0, 100, 20}, 400, 300);
  EXPECT_EQ(big.x, 100);
  EXPECT_EQ(big.y, 0);
}

}  // namespace
}  // namespace qs
