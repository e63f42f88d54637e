// Window queries, states, the inverted frame, and calls on windows that have gone.
#include <algorithm>
#include <optional>
#include <thread>

#include "x11/x11_fixture.h"

namespace qs::testing_x11 {
namespace {

// Under a window manager windows sit where it puts them, in frames below a title bar: the tests
// place them with MoveWindow and work from where their client areas turned out to be.
class X11WindowsTest : public X11Test {
 protected:
  ScreenPoint Origin(WindowHandle window) {
    const std::optional<ScreenPoint> origin = platform_->ClientOrigin(window);
    EXPECT_TRUE(origin);
    return origin.value_or(ScreenPoint{});
  }
};

TEST_F(X11WindowsTest, WindowUnderPointTakesTheDeepestThenTheSmallestSibling) {
  auto lower = MakeWindow(0, 0, 600, 400, 0xFFFFFF, "lower");
  const WindowHandle small = lower->AddChild(50, 50, 40, 40, 0x00FF00);  // stacked first: lies below `big`
  const WindowHandle big = lower->AddChild(10, 10, 200, 200, 0x0000FF);
  const WindowHandle grandchild = lower->AddChild(150, 150, 20, 20, 0xFF0000, big);
  auto upper = MakeWindow(400, 300, 300, 300, 0x000000, "upper");
  ASSERT_EQ(plugin_->MoveWindow(lower->Id(), 0, 0), 1);
  const ScreenPoint l = Origin(lower->Id());
  ASSERT_EQ(plugin_->MoveWindow(upper->Id(), l.x + 400, l.y + 300), 1);  // over lower's lower right corner
  const ScreenPoint u = Origin(upper->Id());
  ASSERT_LT(u.x + 10, l.x + 600);
  ASSERT_LT(u.y + 10, l.y + 400);
  struct Case {
    ScreenPoint point;
    WindowHandle expected;
  };
  const std::vector<Case> cases = {
      {{l.x + 5, l.y + 5}, lower->Id()},     {{l.x + 20, l.y + 20}, big},
      {{l.x + 60, l.y + 60}, small},                                               // smaller sibling under `big`
      {{l.x + 165, l.y + 165}, grandchild},  {{u.x + 10, u.y + 10}, upper->Id()},  // upper lies above lower there
      {{l.x + 300, l.y + 200}, lower->Id()}, {{kScreenWidth - 5, kScreenHeight - 5}, 0},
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
  const WindowHandle id = window->Id();
  EXPECT_EQ(platform_->WindowTitle(id), "青梭 目标");
  ASSERT_EQ(plugin_->MoveWindow(id, 100, 50), 1);
  const ScreenPoint origin = Origin(id);
  const std::optional<ScreenRect> rect = platform_->WindowRect(id);
  ASSERT_TRUE(rect);
  if (WindowManager().empty()) {
    EXPECT_EQ(*rect, (ScreenRect{100, 50, 324, 244}));
    EXPECT_EQ(origin.x, 102);
    EXPECT_EQ(origin.y, 52);
  } else {
    // A framed window's rectangle is its frame's, whose corner the move placed; the client lies
    // inside it, below the title bar.
    EXPECT_EQ(rect->x, 100);
    EXPECT_EQ(rect->y, 50);
    EXPECT_GE(origin.x, rect->x);
    EXPECT_GT(origin.y, rect->y);
    EXPECT_LE(origin.x + 320, rect->x + rect->width);
    EXPECT_LE(origin.y + 240, rect->y + rect->height);
  }
  int width = 0;
  int height = 0;
  EXPECT_EQ(plugin_->GetClientSize(id, width, height), 1);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 240);
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ASSERT_EQ(plugin_->MoveWindow(id, 137, 73), 1);  // the client moves as far as the window
  EXPECT_EQ(plugin_->GetClientRect(id, x1, y1, x2, y2), 1);
  EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}),
            std::vector<int>({origin.x + 37, origin.y + 23, origin.x + 357, origin.y + 263}));
  const WindowHandle child = window->AddChild(10, 10, 50, 50, 0);
  ASSERT_TRUE(platform_->MoveWindowTo(child, {x1 + 400, y1 + 30}));  // a child moves in screen terms too
  EXPECT_EQ(platform_->WindowRect(child), (ScreenRect{x1 + 400, y1 + 30, 50, 50}));
  if (WindowManager().empty()) {                     // a manager keeps windows on the screen its own way
    ASSERT_EQ(plugin_->MoveWindow(id, 1900, 0), 1);  // partly past the screen's edge
    EXPECT_EQ(plugin_->GetClientRect(id, x1, y1, x2, y2), 1);
    EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), std::vector<int>({1902, 2, 2222, 242}));
  }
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
  // A window manager minimises in its own time, as it restores below.
  EXPECT_TRUE(WaitFor([&] { return plugin_->GetWindowState(id, 2) == 0; }));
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

// A window moved past the screen's corner exactly leaves nothing on the screen, also where a
// window manager keeps a tenth of every window on it (openbox), and stays mapped: a background
// mode still reads it and a sent click still reaches it. Moved back, it is where it was.
TEST_F(X11WindowsTest, AWindowMovedExactlyOffTheScreenShowsNothingAndStillWorksInTheBackground) {
  constexpr std::uint32_t kFill = 0x336699;
  auto window = MakeWindow(200, 150, 300, 200, kFill, "hidden");
  const WindowHandle id = window->Id();
  ASSERT_EQ(plugin_->MoveWindow(id, 200, 150), 1);
  const std::optional<ScreenRect> before = platform_->WindowRect(id);
  ASSERT_TRUE(before);
  ASSERT_EQ(plugin_->BindWindow(id, "gdi", "windows", "windows", 0), 1);

  ASSERT_TRUE(platform_->MoveWindowExactly(id, {kScreenWidth, kScreenHeight}));
  EXPECT_EQ(platform_->WindowRect(id), (ScreenRect{kScreenWidth, kScreenHeight, before->width, before->height}));
  const Image screen = platform_->CaptureScreen();
  EXPECT_EQ(std::ranges::count(screen.pixels, kFill), 0) << "pixels of the window show on the screen";
  EXPECT_EQ(platform_->WindowFromPoint({kScreenWidth - 1, kScreenHeight - 1}), 0u);
  EXPECT_EQ(plugin_->GetWindowState(id, 2), 1) << "still mapped";
  EXPECT_TRUE(WaitFor([&] { return plugin_->GetColor(150, 100) == "336699"; })) << plugin_->GetColor(150, 100);
  window->ClearEvents();
  ASSERT_EQ(plugin_->MoveTo(20, 30), 1);
  ASSERT_EQ(plugin_->LeftClick(), 1);
  EXPECT_TRUE(window->WaitForEvents([](const std::vector<Received>& events) {
    return std::ranges::any_of(events,
                               [](const Received& e) { return e.type == ButtonPress && e.x == 20 && e.y == 30; });
  }));

  ASSERT_TRUE(platform_->MoveWindowExactly(id, {before->x, before->y}));
  EXPECT_EQ(platform_->WindowRect(id), before);
  EXPECT_EQ(platform_->WindowFromPoint({before->x + before->width / 2, before->y + before->height / 2}), id);
}

TEST_F(X11WindowsTest, InvertedFrameBandsAndItsRemoval) {
  auto window = MakeWindow(200, 100, 100, 80, 0x204060);
  const ScreenPoint o = Origin(window->Id());
  const ScreenRect around{o.x - 10, o.y - 10, 120, 100};
  const Image before = platform_->CaptureScreen(around);
  platform_->InvertFrame(window->Id());
  const Image framed = platform_->CaptureScreen(around);
  struct Probe {
    int x, y;  // in the client area's coordinates
    bool inverted;
  };
  const std::vector<Probe> probes = {
      {0, 0, true},   {99, 0, true},   {0, 79, true},   {99, 79, true},  // corners
      {2, 40, true},  {3, 40, false},                                    // left band is 3 wide
      {97, 40, true}, {96, 40, false}, {50, 2, true},   {50, 3, false},
      {50, 77, true}, {50, 76, false}, {-1, 40, false}, {100, 40, false},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    const std::uint32_t was = before.At(p.x + 10, p.y + 10);
    EXPECT_EQ(framed.At(p.x + 10, p.y + 10), p.inverted ? was ^ 0xFFFFFFu : was);
  }
  platform_->InvertFrame(window->Id());
  EXPECT_EQ(platform_->CaptureScreen(around).pixels, before.pixels);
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
  const ScreenPoint o = Origin(window->Id());
  std::thread unbound([&] { colour = platform_->CreateAutomation()->GetColor(o.x + 12, o.y + 22); });
  unbound.join();
  EXPECT_EQ(colour, "ABCDEF");
}

}  // namespace
}  // namespace qs::testing_x11
