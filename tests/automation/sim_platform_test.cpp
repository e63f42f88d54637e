// The simulated desktop's platform services beside the automation object.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "automation/sim/simulated_desktop.h"

namespace qs {
namespace {

class SimPlatformTest : public testing::Test {
 protected:
  // Every test gets a fresh 640 by 480 desktop; the clamped and clipped results below follow from
  // that size.
  std::shared_ptr<SimulatedDesktop> desktop_ = std::make_shared<SimulatedDesktop>(640, 480);
};

// A later sibling lies above an earlier one, so the order of the AddWindow calls matters. At (60,
// 60) both `small` and `big` hold the point and `big` is on top, yet the smaller window beneath it
// is the answer.
TEST_F(SimPlatformTest, WindowUnderPointPrefersTheSmallestLowerSibling) {
  const WindowHandle top = desktop_->AddWindow("top", {0, 0, 400, 300});
  const WindowHandle small = desktop_->AddWindow("small", {50, 50, 40, 40}, 0, top);  // lies below `big`
  const WindowHandle big = desktop_->AddWindow("big", {10, 10, 200, 200}, 0, top);
  const WindowHandle tiny = desktop_->AddWindow("tiny", {55, 55, 5, 5}, 0, top);  // above `big`: found directly
  struct Case {
    ScreenPoint point;
    WindowHandle expected;
  };
  const std::vector<Case> cases = {{{20, 20}, big}, {{60, 60}, small}, {{56, 56}, tiny}, {{300, 250}, top}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    EXPECT_EQ(desktop_->WindowFromPoint(c.point), c.expected);
  }
  EXPECT_EQ(desktop_->RootOwner(small), top);
  EXPECT_EQ(desktop_->RootOwner(top), top);
  EXPECT_EQ(desktop_->RootOwner(0x7777), 0u);
  EXPECT_EQ(desktop_->WindowTitle(big), "big");
}

// A simulated window manager holds back ordinary moves of top-level windows as openbox does,
// keeping a tenth of each on the screen; a move past the manager goes all the way.
TEST_F(SimPlatformTest, AManagerKeepsAPartOfAWindowOnTheScreenUnlessMovedExactly) {
  const WindowHandle window = desktop_->AddWindow("w", {100, 100, 200, 150});
  const WindowHandle child = desktop_->AddWindow("c", {110, 110, 10, 10}, 0, window);
  desktop_->KeepWindowsOnScreen(true);
  struct Case {
    ScreenPoint asked;
    ScreenRect reached;
  };
  // For the 200 by 150 window a tenth is 20 by 15. Asked for (640, 480), it stops at 640 - 20 =
  // 620 and 480 - 15 = 465; asked for (-1000, -1000), it stops at 20 - 200 = -180 and 15 - 150 =
  // -135. The third request is within the limits and is met as asked.
  const std::vector<Case> cases = {
      {{640, 480}, {620, 465, 200, 150}}, {{-1000, -1000}, {-180, -135, 200, 150}}, {{300, 200}, {300, 200, 200, 150}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.asked.x << "," << c.asked.y);
    ASSERT_TRUE(desktop_->MoveWindowTo(window, c.asked));
    EXPECT_EQ(desktop_->WindowRect(window), c.reached);
    // The automation call meets the same limit, and returns 1 even though the window stops short
    // of the point asked for.
    ASSERT_EQ(desktop_->CreateAutomation()->MoveWindow(window, c.asked.x, c.asked.y), 1);
    EXPECT_EQ(desktop_->WindowRect(window), c.reached);
  }
  ASSERT_TRUE(desktop_->MoveWindowTo(child, {-1000, -1000})) << "a child is not the manager's";
  EXPECT_EQ(desktop_->WindowRect(child), (ScreenRect{-1000, -1000, 10, 10}));
  ASSERT_TRUE(desktop_->MoveWindowExactly(window, {640, 480}));
  EXPECT_EQ(desktop_->WindowRect(window), (ScreenRect{640, 480, 200, 150}));
  EXPECT_FALSE(desktop_->MoveWindowExactly(0x7777, {0, 0}));
}

TEST_F(SimPlatformTest, MoveRectanglesFrameAndCapture) {
  const WindowHandle window = desktop_->AddWindow("w", {600, 400, 100, 100}, 0x112233);
  const WindowHandle child = desktop_->AddWindow("c", {610, 410, 10, 10}, 0x445566, window);
  ASSERT_TRUE(desktop_->MoveWindowTo(window, {20, 30}));
  // Moving a window carries its children along by the same offset: (600, 400) to (20, 30) is -580,
  // -370, which takes the child from (610, 410) to (30, 40).
  EXPECT_EQ(desktop_->WindowRect(child), (ScreenRect{30, 40, 10, 10}));
  EXPECT_EQ(desktop_->ClientOrigin(window)->x, 20);
  EXPECT_FALSE(desktop_->MoveWindowTo(0x7777, {0, 0}));
  EXPECT_FALSE(desktop_->WindowRect(0x7777));
  // The shot starts at screen point (15, 25), so its pixel (5, 5) is the window's top left corner
  // at (20, 30), and (15, 15) is the child's at (30, 40).
  const Image shot = desktop_->CaptureScreen(ScreenRect{15, 25, 20, 20});
  ASSERT_EQ(shot.width, 20);
  EXPECT_EQ(shot.At(0, 0), 0u);  // bare screen
  EXPECT_EQ(shot.At(5, 5), 0x112233u);
  EXPECT_EQ(shot.At(15, 15), 0x445566u);
  // From x = 630 there are 640 - 630 = 10 columns left.
  EXPECT_EQ(desktop_->CaptureScreen(ScreenRect{630, 470, 50, 50}).width, 10);  // clipped
  EXPECT_TRUE(desktop_->CaptureScreen(ScreenRect{700, 0, 5, 5}).Empty());
  // Inverting is a toggle: the second call on the same window takes the frame away again.
  desktop_->InvertFrame(window);
  EXPECT_EQ(desktop_->FramedWindows(), (std::set<WindowHandle>{window}));
  desktop_->InvertFrame(window);
  EXPECT_TRUE(desktop_->FramedWindows().empty());
}

// The two registries share the combinations of one desktop, so the second is refused what the
// first holds.
TEST_F(SimPlatformTest, HotkeysQueuePressesAndRefuseClashes) {
  std::unique_ptr<HotkeyRegistry> first = desktop_->CreateHotkeys();
  std::unique_ptr<HotkeyRegistry> second = desktop_->CreateHotkeys();
  ASSERT_TRUE(first->Register(1, kHotkeyCtrl, 0x79));
  EXPECT_FALSE(first->Register(1, kHotkeyCtrl, 0x7A));   // id taken
  EXPECT_FALSE(second->Register(5, kHotkeyCtrl, 0x79));  // combination held by the first
  EXPECT_FALSE(first->Register(2, kHotkeyNoModifier, 0));
  EXPECT_TRUE(desktop_->PressHotkey(kHotkeyCtrl, 0x79));
  EXPECT_FALSE(desktop_->PressHotkey(kHotkeyNoModifier, 0x79));
  EXPECT_TRUE(desktop_->PressHotkey(kHotkeyCtrl, 0x79));
  // Each press is queued under the id it was registered with, repeats included, and taking the
  // presses empties the queue.
  EXPECT_EQ(first->TakePresses(), (std::vector<int>{1, 1}));
  EXPECT_TRUE(first->TakePresses().empty());
  first.reset();  // its combinations go with it
  EXPECT_TRUE(second->Register(5, kHotkeyCtrl, 0x79));
  EXPECT_TRUE(desktop_->PressHotkey(kHotkeyCtrl, 0x79));
  EXPECT_EQ(second->TakePresses(), (std::vector<int>{5}));
}

}  // namespace
}  // namespace qs
