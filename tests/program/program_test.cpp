// The one set-up of the program over the simulated desktop: every step kind works, "bound" is
// kept in one place, and a window that goes away stops everything without a hang.
#include "app/program/program.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "automation/sim/simulated_desktop.h"
#include "core/control_names.h"
#include "core/interruption.h"
#include "runner/runner_fixture.h"
#include "runner/wait_until.h"
#include "support/temp_dir.h"

namespace qs::test {
namespace {

using namespace std::chrono_literals;

// A message box that stays open until its thread is asked to stop (as a box nobody closes).
class BlockingMessages : public MessageBoxPort {
 public:
  void ShowMessage(const std::string& text, const std::string&, MessageIcon) override {
    {
      std::lock_guard lock(mutex);
      shown.push_back(text);
    }
    while (!InterruptionRequested() && !closed.load()) std::this_thread::sleep_for(1ms);
    ++returned;
  }
  std::vector<std::string> Shown() {
    std::lock_guard lock(mutex);
    return shown;
  }
  std::atomic<bool> closed{false};
  std::atomic<int> returned{0};
  std::mutex mutex;
  std::vector<std::string> shown;
};

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() { window = desktop->AddWindow("目标", {100, 100, 400, 300}, 0x102030); }

  std::unique_ptr<Program> Make(MessageBoxPort& port) {
    auto program = std::make_unique<Program>(*desktop, sound, port, data.Path(), [](std::chrono::milliseconds) {});
    program->CreateFolders();
    program->Env().log.SetTimeSource([] { return std::string("T"); });
    program->Env().log.Open();
    return program;
  }
  void RunOnce(Program& program, const std::vector<std::string>& lines) {
    program.Env().lists.main.SetLines(lines);
    program.Controls().SetChecked(control::单选框_循环次, true);
    program.Controls().SetText(control::编辑框_循环次, "1");
    program.Scripts().StartStopScript();
    program.Scripts().WaitForMainRun();
  }

  TempDir data;
  std::shared_ptr<SimulatedDesktop> desktop = std::make_shared<SimulatedDesktop>();
  WindowHandle window = 0;
  CountingSound sound;
  RecordingMessages messages;
};

TEST_F(ProgramTest, EveryKindOfLineRunsItsStepIncludingTheWatchSteps) {
  auto program = Make(messages);
  program->BindWindow(window);
  // A colour check that holds jumps past the text line; an unregistered step would just advance.
  RunOnce(*program, {"颜色判断:10,10|102030|满足|跳转到|3", "文本:不该打", "文本:到了"});
  EXPECT_TRUE(messages.shown.empty());
  std::vector<std::string> typed;
  for (const SimInput& input : desktop->Inputs()) {
    if (input.kind == SimInputKind::Text) typed.push_back(input.text);
  }
  EXPECT_EQ(typed, (std::vector<std::string>{"到了"}));
  EXPECT_TRUE(std::filesystem::is_directory(data.Path() / "脚本"));
  EXPECT_TRUE(std::filesystem::is_directory(data.Path() / "图片"));
}

TEST_F(ProgramTest, BindAndUnbindKeepBoundInOnePlace) {
  auto program = Make(messages);
  EXPECT_FALSE(program->Env().WindowBound());
  program->BindWindow(window);
  EXPECT_TRUE(program->Env().WindowBound());
  EXPECT_FALSE(program->Controls().Enabled(control::按钮_绑定));
  EXPECT_EQ(program->Controls().Text(control::标签_窗口句柄), std::to_string(window));
  EXPECT_EQ(program->Env().bound_window.load(), window);
  EXPECT_EQ(desktop->BoundWindow(), window);

  program->Unbind();
  EXPECT_TRUE(program->Controls().Enabled(control::按钮_绑定));
  EXPECT_EQ(desktop->BoundWindow(), 0u);
  RunOnce(*program, {"文本:x"});
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "你没有绑定窗口,请先绑定游戏窗口");
}

// A bind that did not happen must not show "bound": scripts would act on the whole screen.
TEST_F(ProgramTest, ABindThatFailsSaysSoAndLeavesTheProgramUnbound) {
  struct Case {
    const char* what;
    WindowHandle picked;
  };
  for (const Case& c : {Case{"nothing picked", 0}, Case{"a window that went away", 987654}}) {
    SCOPED_TRACE(c.what);
    RecordingMessages seen;
    auto program = Make(seen);
    program->Env().bound_window.store(c.picked);
    program->Bind();
    ASSERT_EQ(seen.shown.size(), 1u);
    EXPECT_EQ(seen.shown[0].text, "窗口不存在,绑定失败,请重新获取窗口。");
    EXPECT_EQ(seen.shown[0].caption, "青梭提示!");
    EXPECT_TRUE(program->Controls().Enabled(control::按钮_绑定));
    EXPECT_FALSE(program->Env().WindowBound());
    EXPECT_EQ(desktop->BoundWindow(), 0u);
  }
}

// A mode change takes effect at the next bind, so it unbinds; text mode 三 also takes the mouse
// and keyboard to their first foreground modes and says so, whichever view changed it.
TEST_F(ProgramTest, TextModeThreeTakesTheMouseAndKeyboardToTheForegroundAndUnbinds) {
  struct Case {
    int text;
    bool forced;
  };
  for (const Case& c : {Case{0, false}, Case{1, false}, Case{2, true}}) {
    SCOPED_TRACE(c.text);
    RecordingMessages said;
    auto program = Make(said);
    program->Controls().SetSelectedIndex(control::组合框_鼠标模式, 3);
    program->Controls().SetSelectedIndex(control::组合框_键盘模式, 2);
    program->BindWindow(window);
    ASSERT_TRUE(program->Env().WindowBound());
    program->Controls().SetSelectedIndex(control::组合框_文本模式, c.text);
    program->TextModeChanged();
    EXPECT_FALSE(program->Env().WindowBound());
    EXPECT_EQ(program->Controls().SelectedIndex(control::组合框_鼠标模式), c.forced ? 0 : 3);
    EXPECT_EQ(program->Controls().SelectedIndex(control::组合框_键盘模式), c.forced ? 0 : 2);
    ASSERT_EQ(said.shown.size(), c.forced ? 1u : 0u);
    if (c.forced) {
      EXPECT_EQ(said.shown[0].text, "选择此模式时，键盘和鼠标模式都必须选择前台模式一!");
    }
  }
}

// A child control of a GTK window bound in background modes: the bind says, once, what will
// not arrive; modes that do arrive say nothing, and the modes are never changed.
TEST_F(ProgramTest, BindingAWindowThatDropsEventInputSaysSoOnceAndChangesNoMode) {
  desktop->SetClues(window, {"gedit", "Gedit", {"WM_NAME", "_GTK_THEME_VARIANT"}, false});
  const WindowHandle button = desktop->AddWindow("", {110, 110, 40, 20}, 0xFFFFFF, window);
  struct Case {
    const char* what;
    int mouse, keyboard, text;  // items of the drop-downs
    bool warned;
  };
  for (const Case& c : {Case{"windows / windows / text 0", 1, 1, 0, true}, Case{"dx / dx / text 1", 4, 2, 1, false},
                        Case{"normal / normal / text 2", 0, 0, 2, false}}) {
    SCOPED_TRACE(c.what);
    auto program = Make(messages);
    program->Controls().SetSelectedIndex(control::组合框_鼠标模式, c.mouse);
    program->Controls().SetSelectedIndex(control::组合框_键盘模式, c.keyboard);
    program->Controls().SetSelectedIndex(control::组合框_文本模式, c.text);
    program->Env().SetStatus("before");
    program->BindWindow(button);
    ASSERT_TRUE(program->Env().WindowBound());
    const std::string status = program->Controls().Text(control::标签_状态);
    if (c.warned) {
      EXPECT_EQ(status.rfind("输入提示:目标窗口是 GTK 程序,", 0), 0u) << status;
      EXPECT_EQ(program->Env().log.Text(), "T:" + status + "\r\n");
    } else {
      const BindModes modes = ModesFromControls(program->Controls());
      EXPECT_EQ(status, "  已绑定窗口" + std::to_string(button) + ",色图模式:" + modes.display +
                            ",鼠标模式:" + modes.mouse + ",键盘模式:" + modes.keyboard)
          << "a bind says so, and in which modes";
      EXPECT_EQ(program->Env().log.Text(), "");
    }
    EXPECT_EQ(program->Controls().SelectedIndex(control::组合框_鼠标模式), c.mouse);
    EXPECT_EQ(program->Controls().SelectedIndex(control::组合框_键盘模式), c.keyboard);
    EXPECT_EQ(program->Controls().SelectedIndex(control::组合框_文本模式), c.text);
  }
  // A window that gives no clue is taken to take events like real input.
  desktop->SetClues(window, {});
  auto program = Make(messages);
  program->Controls().SetSelectedIndex(control::组合框_鼠标模式, 1);
  program->BindWindow(button);
  EXPECT_EQ(program->Env().log.Text(), "");
}

TEST_F(ProgramTest, StopAllStopsTheRegisteredWorkersAndUnbindsEvenWhenNothingRuns) {
  auto program = Make(messages);
  std::atomic<int> stops{0};
  program->AddStopper([&] { ++stops; });
  program->BindWindow(window);
  program->StopAll();
  EXPECT_EQ(stops.load(), 1);
  EXPECT_TRUE(program->Controls().Enabled(control::按钮_绑定));
  EXPECT_EQ(desktop->BoundWindow(), 0u);
  EXPECT_EQ(program->Controls().Text(control::标签_状态), "  程序已停止");
  program->StopRuns();  // a new pick or a mode change
  EXPECT_EQ(stops.load(), 2);
}

// The hidden window is the one that comes back, whatever was picked since, and the program
// brings it back when it ends.
TEST_F(ProgramTest, HideAndShowMoveTheHiddenTopLevelWindowAndNothingElse) {
  const WindowHandle child = desktop->AddWindow("子", {110, 110, 50, 50}, 0xFFFFFF, window);
  const WindowHandle other = desktop->AddWindow("另一个", {600, 100, 100, 100});
  const ScreenRect screen = desktop->ScreenSize();
  auto program = Make(messages);

  program->HideOrShow();  // nothing picked: nothing happens
  EXPECT_EQ(program->Controls().Text(control::按钮_隐藏), "隐藏");

  program->Controls().SetText(control::标签_窗口句柄, std::to_string(child));
  program->HideOrShow();
  EXPECT_EQ(program->Controls().Text(control::按钮_隐藏), "显示");
  EXPECT_EQ(desktop->WindowRect(window), (ScreenRect{screen.width, screen.height, 400, 300}))
      << "the top-level window that holds the picked child moves off the screen";

  program->Controls().SetText(control::标签_窗口句柄, std::to_string(other));
  program->HideOrShow();
  EXPECT_EQ(program->Controls().Text(control::按钮_隐藏), "隐藏");
  EXPECT_EQ(desktop->WindowRect(window), (ScreenRect{100, 100, 400, 300}));
  EXPECT_EQ(desktop->WindowRect(other), (ScreenRect{600, 100, 100, 100})) << "the new pick stays put";

  program->Controls().SetText(control::标签_窗口句柄, std::to_string(window));
  program->HideOrShow();
  program->Shutdown();
  EXPECT_EQ(desktop->WindowRect(window), (ScreenRect{100, 100, 400, 300})) << "brought back at the end";
  EXPECT_EQ(program->Controls().Text(control::按钮_隐藏), "隐藏");
}

TEST_F(ProgramTest, AWindowThatGoesAwayStopsEverythingAndSaysSo) {
  auto program = Make(messages);
  std::atomic<int> gone_calls{0};
  std::atomic<bool> run_still_active_when_told{false};
  program->OnWindowGone([&] {
    run_still_active_when_told = program->Scripts().MainRunActive();
    ++gone_calls;
  });
  program->BindWindow(window);
  program->Env().lists.main.SetLines({"延时:60000"});
  program->Controls().SetChecked(control::单选框_无限循环, true);
  program->Scripts().StartStopScript();
  ASSERT_TRUE(WaitUntil([&] { return program->Scripts().MainRunActive(); }));

  desktop->RemoveWindow(window);
  // The message comes last, after the stop-all.
  const auto shown = [&] {
    std::lock_guard lock(messages.mutex);
    return messages.shown;
  };
  ASSERT_TRUE(WaitUntil([&] { return !shown().empty(); }));
  program->Scripts().WaitForMainRun();
  EXPECT_EQ(gone_calls.load(), 1);
  EXPECT_TRUE(run_still_active_when_told) << "told before the run ends, so a caller waiting for it knows why it ended";
  EXPECT_EQ(program->Controls().Text(control::标签_状态), "  程序已停止");
  EXPECT_TRUE(program->Controls().Enabled(control::按钮_绑定));
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].text, "游戏窗口不存在!");
  EXPECT_EQ(shown()[0].caption, "青梭提示");
}

// The watch's box waits for a user who never comes: neither a stop from another thread nor
// shut-down may hang on it.
TEST_F(ProgramTest, ShutdownEndsAWatchThatWaitsOnItsMessageBox) {
  BlockingMessages blocking;
  auto program = Make(blocking);
  program->BindWindow(window);
  desktop->RemoveWindow(window);
  ASSERT_TRUE(WaitUntil([&] { return blocking.Shown().size() == 1; }));
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(blocking.returned.load(), 0) << "the box waits for the user; the stop-all it follows does not close it";
  program->StopAll();  // another stop-all: returns while the box is still open
  EXPECT_EQ(blocking.Shown().size(), 1u);
  EXPECT_EQ(blocking.returned.load(), 0);
  program.reset();  // joins the watch, whose box closes on the stop
  EXPECT_FALSE(blocking.closed.load());
  EXPECT_EQ(blocking.returned.load(), 1);
}

}  // namespace
}  // namespace qs::test
