// Window queries, states, the inverted frame, and calls on windows that have gone.
#include <thread>

#include "x11/x11_fixture.h"

namespace qs::testing_x11 {
namespace {

using X11WindowsTest = X11Test;

TEST_F(X11WindowsTest, WindowUnderPointTakesTheDeepestThenTheSmallestSibling) {
  auto lower = MakeWindow(0, 0, 600, 400, 0xFFFFFF, "lower");
  const WindowHandle small = lower->AddChild(50, 50, 40, 40, 0x00FF00);  // stacked first: lies below `big`
  const WindowHandle big = lower->AddChild(10, 10, 200, 200, 0x0000FF);
  const WindowHandle grandchild = lower->AddChild(150, 150, 20, 20, 0xFF0000, big);
  auto upper = MakeWindow(400, 300, 300, 300, 0x000000, "upper");
  struct Case {
    ScreenPoint point;
    WindowHandle expected;
  };
  const std::vector<Case> cases = {
      {{5, 5}, lower->Id()},    {{20, 20}, big},           {{60, 60}, small},  // smaller sibling under `big`
      {{165, 165}, grandchild}, {{450, 350}, upper->Id()}, {{300, 200}, lower->Id()}, {{1000, 800}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    EXPECT_EQ(platform_->WindowFromPoint(c.point), c.expected);
  }
  EXPECT_EQ(platform_->RootOwner(grandchild), lower->Id());
  EXPECT_EQ(platform_->RootOwner(lower->Id()), lower->Id());
  EXPECT_EQ(platform_->WindowTitle(upper->Id()), "upper");
}

TEST_F(X11WindowsTest, RectanglesTitleAndMove) {
  auto window = MakeWindow(100, 50, 320, 240, 0xFFFFFF, "青梭 目标", 2);
  EXPECT_EQ(platform_->WindowTitle(window->Id()), "青梭 目标");
  EXPECT_EQ(platform_->WindowRect(window->Id()), (ScreenRect{100, 50, 324, 244}));
  ASSERT_TRUE(platform_->ClientOrigin(window->Id()));
  EXPECT_EQ(platform_->ClientOrigin(window->Id())->x, 102);
  EXPECT_EQ(platform_->ClientOrigin(window->Id())->y, 52);
  int width = 0;
  int height = 0;
  EXPECT_EQ(plugin_->GetClientSize(window->Id(), width, height), 1);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 240);
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ASSERT_EQ(plugin_->MoveWindow(window->Id(), 1900, 0), 1);  // partly past the screen's edge
  EXPECT_EQ(plugin_->GetClientRect(window->Id(), x1, y1, x2, y2), 1);
  EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), std::vector<int>({1902, 2, 2222, 242}));
  const WindowHandle child = window->AddChild(10, 10, 50, 50, 0);
  ASSERT_TRUE(platform_->MoveWindowTo(child, {1950, 100}));  // a child moves in screen terms too
  EXPECT_EQ(platform_->WindowRect(child), (ScreenRect{1950, 100, 50, 50}));
  EXPECT_EQ(platform_->ScreenSize(), (ScreenRect{0, 0, kScreenWidth, kScreenHeight}));
}

TEST_F(X11WindowsTest, StatesMinimizeRestoreAndActivate) {
  auto window = MakeWindow(100, 100, 200, 200, 0xFFFFFF);
  auto other = MakeWindow(400, 100, 200, 200, 0x000000, "other");
  other->Focus();
  const WindowHandle id = window->Id();
  EXPECT_EQ(plugin_->GetWindowState(id, 0), 1);
  EXPECT_EQ(plugin_->GetWindowState(id, 1), 0);
  EXPECT_EQ(plugin_->GetWindowState(id, 2), 1);
  EXPECT_EQ(plugin_->GetWindowState(id, 3), 0);
  ASSERT_EQ(plugin_->SetWindowState(id, 2), 1);
  EXPECT_EQ(plugin_->GetWindowState(id, 2), 0);
  EXPECT_EQ(plugin_->GetWindowState(id, 3), 1);
  ASSERT_EQ(plugin_->SetWindowState(id, 5), 1);
  EXPECT_TRUE(WaitFor([&] { return plugin_->GetWindowState(id, 2) == 1; }));
  EXPECT_EQ(plugin_->GetWindowState(id, 3), 0);
  ASSERT_EQ(plugin_->SetWindowState(id, 1), 1);
  EXPECT_EQ(plugin_->GetWindowState(id, 1), 1);
  EXPECT_EQ(plugin_->GetWindowState(other->Id(), 1), 0);
  EXPECT_EQ(plugin_->SetWindowState(id, 4), 0);
}

TEST_F(X11WindowsTest, AWindowThatHasGoneIsAnOrdinaryOutcome) {
  auto window = MakeWindow(100, 100, 200, 200, 0x123456);
  const WindowHandle id = window->Id();
  ASSERT_EQ(plugin_->BindWindow(id, "gdi", "windows", "windows", 0), 1);
  window.reset();
  EXPECT_EQ(plugin_->GetWindowState(id, 0), 0);
  EXPECT_EQ(plugin_->GetWindowState(id, 3), 0);
  EXPECT_EQ(plugin_->SetWindowState(id, 1), 0);
  EXPECT_EQ(plugin_->MoveWindow(id, 0, 0), 0);
  EXPECT_EQ(plugin_->GetColor(10, 10), "000000");
  EXPECT_EQ(plugin_->FindColorE(0, 0, 100, 100, "123456", 1.0, 0), "-1|-1");
  EXPECT_EQ(plugin_->MoveTo(10, 10), 0);
  EXPECT_EQ(plugin_->LeftClick(), 0);
  EXPECT_EQ(plugin_->KeyPress(0x41), 0);
  int width = 7;
  int height = 7;
  EXPECT_EQ(plugin_->GetClientSize(id, width, height), 0);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(platform_->WindowTitle(id), "");
  EXPECT_FALSE(platform_->WindowRect(id));
  EXPECT_EQ(platform_->RootOwner(id), 0u);
  platform_->InvertFrame(id);  // nothing to draw, nothing to fail
}

TEST_F(X11WindowsTest, InvertedFrameBandsAndItsRemoval) {
  auto window = MakeWindow(200, 100, 100, 80, 0x204060);
  const Image before = platform_->CaptureScreen(ScreenRect{190, 90, 120, 100});
  platform_->InvertFrame(window->Id());
  const Image framed = platform_->CaptureScreen(ScreenRect{190, 90, 120, 100});
  struct Probe {
    int x, y;  // screen coordinates
    bool inverted;
  };
  const std::vector<Probe> probes = {
      {200, 100, true}, {299, 100, true},  {200, 179, true},  {299, 179, true},  // corners
      {202, 140, true}, {203, 140, false},                                       // left band is 3 wide
      {297, 140, true}, {296, 140, false}, {250, 102, true},  {250, 103, false},
      {250, 177, true}, {250, 176, false}, {199, 140, false}, {300, 140, false},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    const std::uint32_t was = before.At(p.x - 190, p.y - 90);
    EXPECT_EQ(framed.At(p.x - 190, p.y - 90), p.inverted ? was ^ 0xFFFFFFu : was);
  }
  platform_->InvertFrame(window->Id());
  EXPECT_EQ(platform_->CaptureScreen(ScreenRect{190, 90, 120, 100}).pixels, before.pixels);
}

// A worker's new object acts on the binding made by another object.
TEST_F(X11WindowsTest, ObjectsOfOtherThreadsShareTheBinding) {
  auto window = MakeWindow(300, 300, 200, 200, 0xFFFFFF);
  window->Fill(10, 20, 5, 5, 0xABCDEF);
  ASSERT_EQ(plugin_->BindWindow(window->Id(), "normal", "normal", "normal", 0), 1);
  std::string colour;
  std::thread worker([&] { colour = platform_->CreateAutomation()->GetColor(12, 22); });
  worker.join();
  EXPECT_EQ(colour, "ABCDEF");
  plugin_->UnBindWindow();
  std::thread unbound([&] { colour = platform_->CreateAutomation()->GetColor(312, 322); });
  unbound.join();
  EXPECT_EQ(colour, "ABCDEF");
}

}  // namespace
}  // namespace qs::testing_x11
