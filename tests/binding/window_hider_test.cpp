#include "binding/window_hider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "automation/sim/simulated_desktop.h"

namespace qs {
namespace {

constexpr std::uint32_t kFill = 0x336699;

// Hiding takes the whole window off the screen, with or without a window manager that keeps a
// part of every window on it, and showing puts it back exactly where it was, wherever that was.
TEST(WindowHiderTest, NoPixelOfTheHiddenWindowStaysOnTheScreenAndShowPutsItBack) {
  const SimRect places[] = {
      {100, 100, 400, 300},
      {1700, 900, 400, 300},  // partly past the bottom-right corner already
      {-50, -30, 400, 300},   // partly past the top-left corner
  };
  for (const bool manager : {false, true}) {
    for (const SimRect& place : places) {
      SCOPED_TRACE(testing::Message() << (manager ? "a manager that keeps windows on the screen" : "no manager")
                                      << ", window at " << place.x << "," << place.y);
      auto desktop = std::make_shared<SimulatedDesktop>(1920, 1080);
      desktop->KeepWindowsOnScreen(manager);
      const WindowHandle window = desktop->AddWindow("游戏", place, kFill);
      const WindowHandle button = desktop->AddWindow("按钮", {place.x + 10, place.y + 10, 40, 20}, kFill, window);
      const ScreenRect before = desktop->WindowRect(window).value();
      WindowHider hider(*desktop);

      ASSERT_TRUE(hider.Hide(button));  // the top-level window that holds it goes
      EXPECT_TRUE(hider.Hidden());
      const Image screen = desktop->CaptureScreen();
      EXPECT_TRUE(std::ranges::none_of(screen.pixels, [](std::uint32_t pixel) { return pixel == kFill; }))
          << "a part of the hidden window shows";
      EXPECT_EQ(desktop->WindowFromPoint({1919, 1079}), 0u) << "nothing of it is left to click in the corner";
      EXPECT_EQ(desktop->WindowRect(window)->width, before.width) << "the size stays";

      hider.Show();
      EXPECT_FALSE(hider.Hidden());
      EXPECT_EQ(desktop->WindowRect(window), before);
      EXPECT_EQ(desktop->WindowRect(button), (ScreenRect{place.x + 10, place.y + 10, 40, 20}));
    }
  }
}

TEST(WindowHiderTest, AWindowThatHasGoneIsNotHiddenAndShowOfAGoneWindowIsHarmless) {
  auto desktop = std::make_shared<SimulatedDesktop>(1920, 1080);
  const WindowHandle window = desktop->AddWindow("游戏", {100, 100, 400, 300});
  WindowHider hider(*desktop);
  EXPECT_FALSE(hider.Hide(0x7777));
  EXPECT_FALSE(hider.Hidden());
  ASSERT_TRUE(hider.Hide(window));
  EXPECT_FALSE(hider.Hide(window)) << "one window is hidden at a time";
  desktop->RemoveWindow(window);
  hider.Show();
  EXPECT_FALSE(hider.Hidden());
}

}  // namespace
}  // namespace qs
