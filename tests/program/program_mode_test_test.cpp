// 按钮_测试 through the program: the click, the key and the text reach the bound window, the
// capture around the point shows in 图片框_测试 without any file, the button is disabled while
// the test runs, and stop-all ends a test under way at once with nothing left pressed.
#include <gtest/gtest.h>

#include <chrono>

#include "app/program/program.h"
#include "automation/sim/simulated_desktop.h"
#include "core/control_names.h"
#include "runner/runner_fixture.h"
#include "runner/wait_until.h"
#include "support/temp_dir.h"

namespace qs::test {
namespace {

using namespace std::chrono_literals;

constexpr SimRect kGamePlace{300, 200, 400, 300};
constexpr std::uint32_t kFill = 0x336699;
constexpr int kF2 = 113;  // item 8 of 组合框_测试键盘操作, the default

class ProgramModeTestTest : public ::testing::Test {
 protected:
  // Takes out the settling delay, so a test run finishes at once; the stop-all test sets a long
  // one again.
  ProgramModeTestTest() { program->TestModes().SetSettlingDelay(0ms); }

  // Returns copies in the order they were recorded, so the result stays valid when the desktop's
  // inputs are cleared later.
  std::vector<SimInput> InputsOf(SimInputKind kind) const {
    std::vector<SimInput> found;
    for (const SimInput& input : desktop->Inputs()) {
      if (input.kind == kind) found.push_back(input);
    }
    return found;
  }

  TempDir data;
  std::shared_ptr<SimulatedDesktop> desktop = std::make_shared<SimulatedDesktop>(1920, 1080);
  WindowHandle window = desktop->AddWindow("游戏", kGamePlace, kFill);
  CountingSound sound;
  RecordingMessages messages;
  std::unique_ptr<Program> program =
      std::make_unique<Program>(*desktop, sound, messages, data.Path(), [](std::chrono::milliseconds) {});
};

TEST_F(ProgramModeTestTest, ClickKeyAndTextReachTheBoundWindowAndTheSpotIsShown) {
  struct Case {
    const char* x;
    const char* y;
    ScreenPoint point;
    int shot_width, shot_height;  // the 50 x 50 square, clipped to the client area
  };
  // The square reaches 25 to each side of the point. At 390, 290 it would run to 415, 315, but the
  // client area ends at 400, 300, so 365 to 400 and 265 to 300 remain, 35 each way. At 0, 0 only
  // the 25 from 0 on remain.
  const std::vector<Case> cases = {
      {"30", "40", {30, 40}, 50, 50},
      {"x", "", {0, 0}, 25, 25},  // no number reads as 0: the square runs from (-25, -25)
      {"390", "290", {390, 290}, 35, 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    // Paints over the red pixel of the round before, so that only this round's point is marked.
    desktop->FillRect(window, 0, 0, kGamePlace.width, kGamePlace.height, kFill);
    desktop->SetPixel(window, c.point.x, c.point.y, 0xFF0000);
    // The checks below expect exactly one input of each kind and one message, which holds only if
    // the earlier rounds' records are gone.
    desktop->ClearInputs();
    messages.shown.clear();
    program->BindWindow(window);
    // Leaves an old picture of 3 x 3 in the box; the size checks would fail if the capture did not
    // replace it.
    program->TestPicture().Show(Image(3, 3, 0));
    program->Controls().SetText(control::编辑框_测试X, c.x);
    program->Controls().SetText(control::编辑框_测试Y, c.y);

    ASSERT_TRUE(program->TestModes().Start());
    ASSERT_TRUE(WaitUntil([&] { return !program->TestModes().Running(); }));

    const auto buttons = InputsOf(SimInputKind::ButtonDown);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0].window, window);
    EXPECT_EQ(buttons[0].button, 1);
    EXPECT_EQ(buttons[0].x, c.point.x);
    EXPECT_EQ(buttons[0].y, c.point.y);
    EXPECT_EQ(InputsOf(SimInputKind::ButtonUp).size(), 1u);
    const auto keys = InputsOf(SimInputKind::KeyDown);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].code, kF2);
    EXPECT_EQ(keys[0].window, window);
    EXPECT_EQ(InputsOf(SimInputKind::KeyUp).size(), 1u);
    const auto texts = InputsOf(SimInputKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "ceshi!") << "the fixed text, not 编辑框2's";
    EXPECT_EQ(texts[0].window, window);

    const auto shot = program->TestPicture().Picture();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, c.shot_width);
    EXPECT_EQ(shot->height, c.shot_height);
    // Works out where the capture's corner lies in the window. For x = 390 it is 365, so the point
    // is at column 25 of the picture; for x = 0 the corner is clamped to 0 and the point is at
    // column 0.
    const int left = std::max(c.point.x - 25, 0);
    const int top = std::max(c.point.y - 25, 0);
    EXPECT_EQ(shot->At(c.point.x - left, c.point.y - top), 0xFF0000u) << "the test point in the picture";
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "测试完成！");
    EXPECT_EQ(messages.shown[0].caption, "") << "the box's own caption";
    EXPECT_TRUE(program->Controls().Enabled(control::按钮_测试));
  }
  // This fixture does not call CreateFolders, so even an empty folder made along the way would
  // show up here.
  EXPECT_TRUE(std::filesystem::is_empty(data.Path())) << "no file is written for the capture";
}

TEST_F(ProgramModeTestTest, WithoutABoundWindowItSaysSoAndDoesNothing) {
  program->TestPicture().Show(Image(3, 3, 0));
  // Start returns true here as well: false is for a start refused while another test runs, not for
  // a missing window. Running is already false without any wait, so the message comes from the
  // call itself.
  ASSERT_TRUE(program->TestModes().Start());
  EXPECT_FALSE(program->TestModes().Running());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "先绑定游戏窗口");
  EXPECT_EQ(messages.shown[0].caption, "");
  EXPECT_FALSE(program->TestPicture().Picture()) << "the picture was emptied first";
  EXPECT_EQ(desktop->InputCount(), 0u);
  EXPECT_TRUE(program->Controls().Enabled(control::按钮_测试));
}

TEST_F(ProgramModeTestTest, StopAllEndsATestUnderWayQuietly) {
  // Holds the test in its wait between the steps, so the stop below meets it half way.
  program->TestModes().SetSettlingDelay(60s);
  program->BindWindow(window);
  program->Controls().SetSelectedIndex(control::组合框_测试键盘操作, 8);
  ASSERT_TRUE(program->TestModes().Start());
  EXPECT_FALSE(program->Controls().Enabled(control::按钮_测试));
  EXPECT_FALSE(program->TestModes().Start()) << "a second start is refused while one runs";
  // Once the button is up, the click is complete and the key is the next input expected. Stopping
  // at this moment makes the zero key presses below meaningful.
  ASSERT_TRUE(WaitUntil([&] { return desktop->InputCount(SimInputKind::ButtonUp) == 1; }));

  const auto asked = std::chrono::steady_clock::now();
  program->StopAll();
  // The stop only has to take effect soon, not before StopAll returns, hence the wait.
  ASSERT_TRUE(WaitUntil([&] { return !program->TestModes().Running(); }));
  const auto took = std::chrono::steady_clock::now() - asked;
  EXPECT_LT(took, 5s) << "the 60 s wait was cut short";
  std::cout << "stop took " << std::chrono::duration_cast<std::chrono::microseconds>(took).count() << " us\n";
  EXPECT_EQ(desktop->InputCount(SimInputKind::KeyDown), 0u) << "nothing after the stop";
  // Checks the desktop's own record of what is held down, which would reveal a press whose release
  // was skipped by the stop.
  EXPECT_TRUE(desktop->HeldKeys().empty());
  EXPECT_TRUE(desktop->HeldButtons().empty());
  EXPECT_TRUE(messages.shown.empty()) << "a stopped test ends quietly";
  // The capture of a stopped test must not turn up afterwards.
  EXPECT_FALSE(program->TestPicture().Picture());
  EXPECT_TRUE(program->Controls().Enabled(control::按钮_测试));
}

}  // namespace
}  // namespace qs::test
