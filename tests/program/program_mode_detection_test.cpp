// 按钮_自动图色模式 through the program: a user's own 图片/测试.bmp is never touched, the
// detection ends unbound with the bind button saying so, and stop-all, a bind or the end of the
// program end a detection that is under way.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "app/program/program.h"
#include "automation/sim/simulated_desktop.h"
#include "core/control_names.h"
#include "core/file_io.h"
#include "runner/runner_fixture.h"
#include "runner/wait_until.h"
#include "support/busy_corner.h"
#include "support/temp_dir.h"

namespace qs::test {
namespace {

using namespace std::chrono_literals;

constexpr SimRect kPlace{300, 200, 400, 300};

// Program works on the desktop, sound and messages it is given, so they are declared before it:
// members are destroyed in reverse order, and the program goes first.
class ProgramModeDetectionTest : public ::testing::Test {
 protected:
  ProgramModeDetectionTest() {
    PaintBusyCorner(*desktop, window, kPlace.width, kPlace.height);
    // The pictures folder has to exist before a test writes the user's picture, because an
    // ofstream does not create folders.
    program->CreateFolders();
    program->ModeDetection().SetSettlingDelay(0ms);
  }

  bool WindowAtItsPlace() {
    const auto shown = desktop->Window(window);
    return shown && shown->rect.x == kPlace.x && shown->rect.y == kPlace.y;
  }
  // Asks both sides, the desktop for its bound window and the controls for the bind button,
  // because either could be left behind without the other.
  bool Unbound() { return desktop->BoundWindow() == 0 && program->Controls().Enabled(control::按钮_绑定); }

  TempDir data;
  std::shared_ptr<SimulatedDesktop> desktop = std::make_shared<SimulatedDesktop>(1920, 1080);
  WindowHandle window = desktop->AddWindow("游戏", kPlace, 0x336699);
  CountingSound sound;
  RecordingMessages messages;
  std::unique_ptr<Program> program =
      std::make_unique<Program>(*desktop, sound, messages, data.Path(), [](std::chrono::milliseconds) {});
};

TEST_F(ProgramModeDetectionTest, FindsAModeAndLeavesTheUsersTestPictureAndSettingsAlone) {
  const auto users_picture = program->Env().PictureFolder() / "测试.bmp";
  const std::string users_bytes = "BM a picture of the user's own, not ours to replace";
  // The stream is a temporary and closes at the end of this statement, so the bytes are on disk
  // before the detection starts.
  std::ofstream(users_picture, std::ios::binary) << users_bytes;
  // Picks an entry before the run so that the last checks can tell whether the detection changed
  // the selection.
  program->Controls().SetSelectedIndex(control::组合框_色图模式, 3);
  // The detection starts from a bound window, so ending unbound is its own doing and not just the
  // initial state.
  program->BindWindow(window);

  program->DetectBackgroundMode();
  // Checked without waiting: the button must already be disabled when the call returns, not only
  // once the detection gets going.
  EXPECT_FALSE(program->Controls().Enabled(control::按钮_自动图色模式));
  ASSERT_TRUE(WaitUntil([&] { return !program->ModeDetection().Running(); }));

  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "后台图色模式支持模式二");
  EXPECT_EQ(messages.shown[0].caption, "青梭提示!");
  ASSERT_TRUE(program->TestPicture().Picture());
  EXPECT_EQ(program->TestPicture().Picture()->width, 35);
  EXPECT_EQ(ReadFileBytes(users_picture), std::optional<std::string>(users_bytes));
  // The user's picture is the one entry counted, so a leftover temporary picture would make it
  // two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(program->Env().PictureFolder()), {}), 1)
      << "nothing else appears in the pictures folder";
  EXPECT_TRUE(Unbound()) << "only the mode is reported; the window is not left bound";
  EXPECT_TRUE(WindowAtItsPlace());
  EXPECT_TRUE(program->Controls().Enabled(control::按钮_自动图色模式));
  EXPECT_EQ(program->Controls().SelectedIndex(control::组合框_色图模式), 3) << "the detection changes no setting";
  EXPECT_EQ(program->Controls().Text(control::标签_状态), ModeDetectionThread::kDoneStatus);
}

// Whatever ends a detection under way, the window comes back and nothing stays bound but what
// the user bound afterwards.
TEST_F(ProgramModeDetectionTest, StopAllABindOrTheProgramsEndEndsADetectionUnderWay) {
  enum class End { StopAll, Bind, Shutdown };
  for (const End end : {End::StopAll, End::Bind, End::Shutdown}) {
    SCOPED_TRACE(static_cast<int>(end));
    RecordingMessages seen;
    // The new program is built before the assignment destroys the old one, so in the first round
    // the fixture's program still exists meanwhile. Later rounds start with an empty pointer.
    program = std::make_unique<Program>(*desktop, sound, seen, data.Path(), [](std::chrono::milliseconds) {});
    // Long enough that the detection is surely still waiting when it is ended; the 5 s limit below
    // then shows that the wait was interrupted, not finished.
    program->ModeDetection().SetSettlingDelay(60s);
    program->BindWindow(window);
    program->DetectBackgroundMode();
    // The window is 400 wide, so its left edge goes from 300 to 1520. Seeing it there proves that
    // the detection is under way and has something to put back.
    ASSERT_TRUE(WaitUntil([&] { return desktop->Window(window)->rect.x == 1920 - kPlace.width; }))
        << "the window went to the screen's right edge";
    EXPECT_EQ(program->Controls().Text(control::标签_状态), ModeDetectionThread::kWorkingStatus) << "it says it works";
    const auto asked = std::chrono::steady_clock::now();
    switch (end) {
      case End::StopAll:
        program->StopAll();
        // StopAll need not have ended the detection when it returns, so the test waits here; the
        // bind case below checks Running directly.
        ASSERT_TRUE(WaitUntil([&] { return !program->ModeDetection().Running(); }));
        EXPECT_EQ(program->Controls().Text(control::标签_状态), "  程序已停止");
        EXPECT_TRUE(Unbound());
        break;
      case End::Bind:
        program->Bind();
        // The order matters: had the bind not waited, the detection's own unbinding at its end
        // could undo it.
        EXPECT_FALSE(program->ModeDetection().Running()) << "the bind waited for the detection to end";
        EXPECT_EQ(desktop->BoundWindow(), window) << "the user's bind stands";
        EXPECT_FALSE(program->Controls().Enabled(control::按钮_绑定));
        // Leaves the desktop unbound for the next round, since the three rounds share it.
        program->Unbind();
        break;
      case End::Shutdown:
        // Only the desktop can be asked after this. The window must be back and unbound by the
        // time the destructor returns.
        program.reset();
        EXPECT_EQ(desktop->BoundWindow(), 0u);
        break;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 5s) << "the 60 s wait was cut short";
    EXPECT_TRUE(WindowAtItsPlace());
    EXPECT_TRUE(seen.shown.empty()) << "a stopped detection ends quietly";
    if (program) {
      EXPECT_TRUE(program->Controls().Enabled(control::按钮_自动图色模式));
    }
    program.reset();  // before the messages it shows go
  }
}

}  // namespace
}  // namespace qs::test
