#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "automation/automation_calls.h"
#include "automation/sim/simulated_desktop.h"

namespace qs {
namespace {

class SimScreenTest : public testing::Test {
 protected:
  std::shared_ptr<SimulatedDesktop> desktop_ = std::make_shared<SimulatedDesktop>(1920, 1080);
  std::shared_ptr<AutomationPlugin> plugin_ = desktop_->CreateAutomation();
};

TEST_F(SimScreenTest, WindowStatesFollowActivateMinimizeAndRestore) {
  const WindowHandle a = desktop_->AddWindow("a", {0, 0, 100, 100});
  const WindowHandle b = desktop_->AddWindow("b", {50, 50, 100, 100});
  struct Step {
    WindowHandle window;
    int state;
    int result;
    // GetWindowState of `a` for queries 0..3 afterwards.
    std::vector<int> a_states;
    WindowHandle focus;
  };
  const std::vector<Step> steps = {
      {a, 1, 1, {1, 1, 1, 0}, a},      {b, 1, 1, {1, 0, 1, 0}, b},
      {a, 2, 1, {1, 0, 0, 1}, b},      {a, 5, 1, {1, 0, 1, 0}, b},
      {a, 2, 1, {1, 0, 0, 1}, b},      {a, 1, 1, {1, 1, 1, 0}, a},  // activating also restores
      {a, 2, 1, {1, 0, 0, 1}, 0},                                   // minimizing takes the focus away
      {a, 7, 0, {1, 0, 0, 1}, 0},                                   // unknown state: nothing changes
      {0x7777, 1, 0, {1, 0, 0, 1}, 0},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    SCOPED_TRACE(testing::Message() << "step " << i);
    EXPECT_EQ(plugin_->SetWindowState(step.window, step.state), step.result);
    std::vector<int> states;
    for (int query = 0; query <= 3; ++query) states.push_back(plugin_->GetWindowState(a, query));
    EXPECT_EQ(states, step.a_states);
    EXPECT_EQ(desktop_->Focus(), step.focus);
  }
  for (int query = 0; query <= 3; ++query) EXPECT_EQ(plugin_->GetWindowState(0x7777, query), 0);
  desktop_->RemoveWindow(a);
  EXPECT_EQ(plugin_->GetWindowState(a, 0), 0);
}

TEST_F(SimScreenTest, MovingAWindowCarriesItsChildren) {
  const WindowHandle parent = desktop_->AddWindow("parent", {10, 20, 300, 200});
  const WindowHandle child = desktop_->AddWindow("child", {30, 40, 50, 60}, 0xFFFFFF, parent);
  const WindowHandle bystander = desktop_->AddWindow("bystander", {30, 40, 50, 60});
  ASSERT_EQ(plugin_->MoveWindow(parent, 110, 5), 1);
  EXPECT_EQ(ClientRectText(*plugin_, parent), "110|5|410|205");
  EXPECT_EQ(ClientRectText(*plugin_, child), "130|25|180|85");
  EXPECT_EQ(ClientRectText(*plugin_, bystander), "30|40|80|100");
  EXPECT_EQ(ClientSizeText(*plugin_, child), "50:60");
  EXPECT_EQ(plugin_->MoveWindow(0x7777, 1, 1), 0);
  EXPECT_EQ(ClientSizeText(*plugin_, 0x7777), "0:0");
}

TEST_F(SimScreenTest, WindowFromPointFindsTheTopmostDeepestWindow) {
  const WindowHandle lower = desktop_->AddWindow("lower", {0, 0, 200, 200});
  const WindowHandle child = desktop_->AddWindow("child", {10, 10, 50, 50}, 0, lower);
  const WindowHandle grandchild = desktop_->AddWindow("grandchild", {20, 20, 10, 10}, 0, child);
  const WindowHandle hidden_child = desktop_->AddWindow("hidden", {120, 120, 30, 30}, 0, lower);
  const WindowHandle upper = desktop_->AddWindow("upper", {100, 100, 200, 200});
  struct Case {
    ScreenPoint point;
    WindowHandle expected;
  };
  const std::vector<Case> cases = {
      {{5, 5}, lower},        {{10, 10}, child},   {{59, 59}, child}, {{60, 60}, lower},
      {{25, 25}, grandchild}, {{125, 125}, upper},  // a child of the lower window stays covered
      {{99, 150}, lower},     {{299, 299}, upper}, {{300, 300}, 0},   {{-1, 5}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.point.x << "," << c.point.y);
    EXPECT_EQ(desktop_->WindowFromPoint(c.point), c.expected);
  }
  plugin_->SetWindowState(upper, 2);
  EXPECT_EQ(desktop_->WindowFromPoint({125, 125}), hidden_child);  // the minimized one no longer covers it
  plugin_->SetWindowState(lower, 2);
  EXPECT_EQ(desktop_->WindowFromPoint({25, 25}), 0u);  // children hide with their minimized parent
}

TEST_F(SimScreenTest, GetColorReadsTheBoundWindowOrTheScreen) {
  const WindowHandle lower = desktop_->AddWindow("lower", {0, 0, 100, 100}, 0x112233);
  const WindowHandle upper = desktop_->AddWindow("upper", {50, 50, 100, 100}, 0xAABBCC);
  desktop_->SetPixel(lower, 60, 60, 0x0A0B0C);  // under `upper`
  desktop_->SetPixel(lower, 99, 0, 0xFEDCBA);
  desktop_->SetPixel(lower, 100, 0, 0xFFFFFF);  // outside: ignored

  struct Case {
    int x, y;
    std::string unbound, bound;  // bound to `lower`
  };
  const std::vector<Case> cases = {
      {60, 60, "AABBCC", "0A0B0C"},  // the screen shows what is on top, the window its own pixels
      {99, 0, "FEDCBA", "FEDCBA"},  {0, 0, "112233", "112233"},     {100, 0, "000000", "000000"},
      {-1, 0, "000000", "000000"},  {149, 149, "AABBCC", "000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
    EXPECT_EQ(plugin_->GetColor(c.x, c.y), c.unbound);
  }
  plugin_->BindWindow(lower, "gdi", "normal", "normal", 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "bound, at " << c.x << "," << c.y);
    EXPECT_EQ(plugin_->GetColor(c.x, c.y), c.bound);
  }
  plugin_->BindWindow(upper, "gdi", "normal", "normal", 0);
  EXPECT_EQ(plugin_->GetColor(10, 10), "AABBCC");
  plugin_->UnBindWindow();
  plugin_->MoveWindow(lower, 300, 300);
  EXPECT_EQ(plugin_->GetColor(399, 300), "FEDCBA");
}

TEST_F(SimScreenTest, FindColorEScansRowsWithinTheSimilarity) {
  const WindowHandle window = desktop_->AddWindow("w", {200, 100, 40, 30}, 0xFFFFFF);
  desktop_->SetPixel(window, 10, 5, 0x808080);
  desktop_->SetPixel(window, 30, 2, 0x8A8080);  // earlier row, red off by 10
  desktop_->SetPixel(window, 5, 2, 0x80807A);   // same row, further left, blue off by 6
  desktop_->SetPixel(window, 39, 29, 0x123456);
  ASSERT_EQ(plugin_->BindWindow(window, "gdi", "normal", "normal", 0), 1);

  struct Case {
    int x1, y1, x2, y2;
    std::string colour;
    double similarity;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {0, 0, 2000, 2000, "808080", 1.0, "10|5"},
      {0, 0, 2000, 2000, "808080", 0.97, "5|2"},  // tolerance 7: the blue one
      {0, 0, 2000, 2000, "808080", 0.96, "5|2"},
      {6, 0, 2000, 2000, "808080", 0.97, "10|5"},  // blue one left of the region, red one too far off
      {6, 0, 2000, 2000, "808080", 0.96, "30|2"},  // tolerance 10 takes the red one
      {6, 0, 29, 2000, "808080", 0.9, "10|5"},
      {10, 5, 10, 5, "808080", 1.0, "10|5"},  // both corners belong to the region
      {11, 0, 29, 29, "808080", 1.0, "-1|-1"},
      {-100, -100, 5000, 5000, "123456", 1.0, "39|29"},
      {0, 0, 2000, 2000, "00FF00", 1.0, "-1|-1"},
      {0, 0, 2000, 2000, "00FF00", 0.0, "0|0"},  // anything goes
      {0, 0, 2000, 2000, "zz", 1.0, "-1|-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2 << " " << c.colour << " "
                                    << c.similarity);
    EXPECT_EQ(plugin_->FindColorE(c.x1, c.y1, c.x2, c.y2, c.colour, c.similarity, 0), c.expected);
  }

  plugin_->UnBindWindow();  // the screen: the window's pixels at screen positions
  EXPECT_EQ(plugin_->FindColorE(0, 0, 2000, 2000, "808080", 1.0, 0), "210|105");
  EXPECT_EQ(plugin_->FindColorE(0, 0, 2000, 2000, "000000", 1.0, 0), "0|0");
}

TEST_F(SimScreenTest, PicturesAreNotSearchedYet) {
  EXPECT_EQ(plugin_->SetPath("/tmp/pictures"), 1);
  EXPECT_EQ(plugin_->MatchPicName("a*.bmp"), "a*.bmp");
  EXPECT_EQ(plugin_->FindPicE(0, 0, 100, 100, "a.bmp", "000000", 0.9, 0), "-1|-1|-1");
  EXPECT_EQ(plugin_->Capture(0, 0, 10, 10, "/tmp/never-written.bmp"), 0);
}

}  // namespace
}  // namespace qs
