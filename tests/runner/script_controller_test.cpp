/*
 * Drives a script controller through whole runs over the fixture's simulated desktop and checks
 * what a user would see: button caption, status line, messages, log and keys held. Starts return
 * while the run goes on in its own thread, so a test either waits for the main run to end or polls
 * a sign of progress such as the last log message or the selected row. Single steps are watched by
 * polling alone. Controls and script rows have to be set before the start that is to read them,
 * and the log grows for the length of a test.
 */
#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include "core/control_names.h"
#include "runner/runner_fixture.h"
#include "runner/wait_until.h"

namespace qs::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class ControllerTest : public RunnerTest {
 protected:
  // Built after the fixture's members and destroyed before them, so the environment it refers to
  // outlives it.
  ScriptController controller{env};

  // Selects the counted loop mode and presses start. It returns with the run possibly still going,
  // and since the same call is also the stop, using it during a run would stop that run.
  void StartCounted(const std::vector<std::string>& script, const char* passes) {
    SetMainScript(script);
    controls.SetChecked(control::单选框_循环次, true);
    controls.SetText(control::编辑框_循环次, passes);
    controller.StartStopScript();
  }
  // Reads the button caption with the default hotkey text, so it is of no use after a test has
  // changed that text.
  bool Running() const { return controls.Text(control::按钮_脚本开始停止) == "停止脚本(Shift+F10)"; }
  // Counts log messages equal to the whole text, over everything logged since the test began.
  int CountOf(const std::string& message) const {
    const auto log = LogMessages();
    return static_cast<int>(std::count(log.begin(), log.end(), message));
  }
};

TEST_F(ControllerTest, StartChecksRefuseWithTheirMessages) {
  struct Case {
    const char* name;
    bool loop_mode;
    bool has_rows;
    bool bound;
    const char* message;
    MessageIcon icon;
  };
  // Each case breaks exactly one condition and keeps the other two, so the message shown can only
  // come from the broken one.
  const std::vector<Case> cases{
      {"no loop mode", false, true, true, "请选择循环方式！", MessageIcon::Information},
      {"no script", true, false, true, "没有需要执行的脚本,请添加脚本", MessageIcon::Error},
      {"no window", true, true, false, "你没有绑定窗口,请先绑定游戏窗口", MessageIcon::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each case, so that the size check below counts this case's message alone.
    messages.shown.clear();
    controls.SetChecked(control::单选框_循环次, c.loop_mode);
    controls.SetChecked(control::单选框_无限循环, false);
    c.has_rows ? SetMainScript({"文本:a"}) : env.lists.main.Clear();
    // The bind button is enabled while no window is bound, hence the negation.
    controls.SetEnabled(control::按钮_绑定, !c.bound);
    controller.StartStopScript();
    controller.WaitForMainRun();
    // An assertion that ends the test, because the next lines index the first message.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, c.message);
    EXPECT_EQ(messages.shown[0].caption, "青梭提示!");
    EXPECT_EQ(messages.shown[0].icon, c.icon);
    EXPECT_EQ(controls.Text(control::按钮_脚本开始停止), "执行脚本(Shift+F10)");
    EXPECT_TRUE(TypedTexts().empty());
  }
}

TEST_F(ControllerTest, ARunShowsTheStopCaptionAndRestoresItWhenItEnds) {
  // A colour other than black, so that reading 0 after the start proves the start reset it.
  controls.SetColour(control::标签_状态, 0xFF0000);
  env.SetScriptHotkeyText("Ctrl+F10");
  // The delay comes first in each pass and keeps the run alive while the stop caption is read. Two
  // passes then type "a" twice.
  StartCounted({"延时:50", "文本:a"}, "2");
  EXPECT_EQ(controls.Text(control::按钮_脚本开始停止), "停止脚本(Ctrl+F10)");
  EXPECT_EQ(controls.Colour(control::标签_状态), 0x000000u);
  controller.WaitForMainRun();
  EXPECT_EQ(TypedTexts(), (std::vector<std::string>{"a", "a"}));
  EXPECT_EQ(controls.Text(control::按钮_脚本开始停止), "执行脚本(Ctrl+F10)");
  EXPECT_EQ(Status(), "  脚本结束");
}

TEST_F(ControllerTest, StartingWithTheLastRowSelectedStartsAtTheTop) {
  SetMainScript({"文本:a", "文本:b", "文本:c"});
  env.lists.main.Select(2);
  StartCounted({"文本:a", "文本:b", "文本:c"}, "1");
  env.lists.main.Select(2);
  controller.WaitForMainRun();
  // SetMainScript cleared the selection; select the last row and start again.
  desktop->ClearInputs();
  env.lists.main.Select(2);
  controller.StartStopScript();
  controller.WaitForMainRun();
  // Row 2 is the last of three, counted from 0. Going on from the selection would type "c" alone;
  // the three texts show the start went back to row 0.
  EXPECT_EQ(TypedTexts(), (std::vector<std::string>{"a", "b", "c"}));
}

// A stop takes effect wherever the run waits: the run's thread ends at once after the stop.
TEST_F(ControllerTest, StopEndsTheRunAtOnceWhereverItWaits) {
  // The sub-script that the nested case below calls; its long delay is where that run gets stuck.
  WriteScript("子.txt", {"延时:60000"});
  struct Case {
    const char* name;
    std::vector<std::string> script;
    const char* waiting_at;  // the last log message once the run waits
  };
  // Neighbouring cases need different waiting_at texts. The log is not cleared between cases, so a
  // repeated text would satisfy the poll below before the new run had reached its wait.
  const std::vector<Case> cases{
      {"a long delay", {"延时:60000"}, "延时60000"},
      {"an endless alarm", {"报警:无限次"}, "播放声音"},
      {"a nested sub-script", {"执行子脚本:子.txt|0次", "文本:after"}, "延时60000"},
      {"the gap of a key combination", {"组合键:Ctrl+A"}, "键盘操作:Ctrl|按住"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartCounted(c.script, "0");
    // Without this the stop could land before the run reached the wait under test.
    ASSERT_TRUE(WaitUntil([&] { return LastLogMessage() == c.waiting_at; }));
    const auto asked = Clock::now();
    controller.StartStopScript();  // the second press stops
    controller.WaitForMainRun();
    const auto latency = std::chrono::duration<double, std::milli>(Clock::now() - asked).count();
    std::cout << "[ latency  ] stop during " << c.name << ": " << latency << " ms\n";
    // Far below the 60000 ms of the delays, so a run that sat out its delay would fail.
    EXPECT_LT(latency, 5000.0) << "the run went on waiting";
    EXPECT_FALSE(Running());
    EXPECT_EQ(Status(), "  脚本已停止") << "a stopped run writes no end texts over the stop's";
    EXPECT_EQ(LastLogMessage(), c.waiting_at);
    // Matters most for the key combination, which is stopped while its Ctrl is down.
    EXPECT_TRUE(desktop->HeldKeys().empty());
    EXPECT_EQ(env.run_flag.Load(), 0);
  }
  // The nested case has a text line after its sub-script. Nothing typed means the stop ended the
  // calling script too, not just the inner one.
  EXPECT_TRUE(TypedTexts().empty());
}

TEST_F(ControllerTest, StoppingReleasesWhatTheRunHeld) {
  // A goes down and up again before the long delay, so only Ctrl (0x11) and the two mouse buttons
  // are still held when the stop comes.
  StartCounted({"键盘:Ctrl|按住", "鼠标:左键按下", "鼠标:右键按下", "键盘:A|按住", "键盘:A|松开", "延时:60000"}, "1");
  ASSERT_TRUE(WaitUntil([this] { return LastLogMessage() == "延时60000"; }));
  EXPECT_EQ(desktop->HeldKeys(), (std::set<int>{0x11}));
  EXPECT_EQ(desktop->HeldButtons().size(), 2u);
  controller.StopScript();
  controller.WaitForMainRun();  // the run releases on its own thread as it ends
  EXPECT_TRUE(desktop->HeldKeys().empty());
  EXPECT_TRUE(desktop->HeldButtons().empty());
  EXPECT_EQ(Status(), "  脚本已停止");
  EXPECT_EQ(controls.Text(control::按钮_脚本开始停止), "执行脚本(Shift+F10)");
}

TEST_F(ControllerTest, ARunThatEndsByItsLimitsLeavesHeldKeysAsTheScriptSaid) {
  StartCounted({"键盘:Shift|按住"}, "1");
  controller.WaitForMainRun();
  // Shift (0x10) stays down: only a stop releases held keys, while reaching the pass limit leaves
  // them to the script.
  EXPECT_EQ(desktop->HeldKeys(), (std::set<int>{0x10}));
}

TEST_F(ControllerTest, SingleStepNeedsABoundWindowAndRunsOneEditorLine) {
  env.lists.editor.SetLines({"文本:e1", "文本:e2"});
  // With no window bound the step is refused with the same message as a full run.
  env.MarkUnbound();
  controller.SingleStep();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "你没有绑定窗口,请先绑定游戏窗口");

  env.MarkBound(env.automation.Get(), window);
  controller.SingleStep();
  // The selection moving from row 0 to row 1 is the sign that the step has run.
  ASSERT_TRUE(WaitUntil([this] { return env.lists.editor.SelectedRow() == 1; }));
  env.lists.advanced_editor.SetLines({"文本:x"});
  controller.AdvancedSingleStep();
  ASSERT_TRUE(WaitUntil([this] { return TypedTexts().size() == 2; }));
  // One text from each editor, and no "e2": a step runs a single line, and the advanced step reads
  // its own list.
  EXPECT_EQ(TypedTexts(), (std::vector<std::string>{"e1", "x"}));
}

TEST_F(ControllerTest, SingleStepHoldsAKeyUntilTheSingleStepIsStopped) {
  env.lists.editor.SetLines({"键盘:Alt|按住", "延时:60000"});
  controller.SingleStep();
  ASSERT_TRUE(WaitUntil([this] { return env.lists.editor.SelectedRow() == 1; }));
  EXPECT_EQ(desktop->HeldKeys(), (std::set<int>{0x12})) << "the next step may still need it";
  // The second step runs the delay on row 1 while Alt, pressed by the first step, is still held.
  // The stop therefore has to release a key that an earlier step put down.
  controller.SingleStep();
  ASSERT_TRUE(WaitUntil([this] { return LastLogMessage() == "延时60000"; }));
  controller.StopSingleStep();
  // The single step releases on its own thread as it ends.
  EXPECT_TRUE(WaitUntil([this] { return desktop->HeldKeys().empty(); }));
}

TEST_F(ControllerTest, LoopModeClicksStopTheRunAndResetTheBoxes) {
  StartCounted({"延时:60000"}, "0");
  ASSERT_TRUE(WaitUntil([this] { return LastLogMessage() == "延时60000"; }));
  // Choosing the seconds mode stops the run, empties the count box and puts 60 in the seconds box.
  // The status is checked without waiting for the run, so the stop itself must write it.
  controller.LoopSecondsClicked();
  EXPECT_EQ(controls.Text(control::编辑框_循环次), "");
  EXPECT_EQ(controls.Text(control::编辑框_循环秒), "60");
  EXPECT_EQ(Status(), "  脚本已停止");
  EXPECT_EQ(LastLogMessage(), "延时60000") << "the run was stopped, not left to finish";

  // The reverse of the click above: the count becomes 1 and the seconds box is emptied.
  controller.LoopCountClicked();
  EXPECT_EQ(controls.Text(control::编辑框_循环次), "1");
  EXPECT_EQ(controls.Text(control::编辑框_循环秒), "");
  controller.EndlessClicked();
  EXPECT_EQ(controls.Text(control::编辑框_循环次), "");
}

TEST_F(ControllerTest, RunSecondsComeFromTheSecondsBox) {
  // One pass takes about 30 ms, so lasting a full second means the script was repeated until the
  // time limit.
  SetMainScript({"延时:30"});
  controls.SetChecked(control::单选框_循环秒, true);
  controls.SetText(control::编辑框_循环秒, "1");
  // Taken before the start, so the measured time cannot come out shorter than the run.
  const auto started = Clock::now();
  controller.StartStopScript();
  controller.WaitForMainRun();
  EXPECT_GE(Clock::now() - started, 1s);
  EXPECT_EQ(Status(), "  脚本结束");
}

// Ctrl+F10 starts the run while the user's Ctrl is still down: the run's first click would
// reach the target as Ctrl+click. It waits for the hotkey's modifiers to go up, 1 s at most.
TEST_F(ControllerTest, ARunStartedByAHotkeyWaitsForItsModifiersToGoUp) {
  SetMainScript({"鼠标:左键单击"});
  controls.SetChecked(control::单选框_循环次, true);
  controls.SetText(control::编辑框_循环次, "1");
  // Counts button presses since the test began, so the expected numbers below add up from one run
  // to the next.
  const auto clicks = [&] {
    const std::vector<SimInput> all = Inputs();
    return std::count_if(all.begin(), all.end(), [](const SimInput& i) { return i.kind == SimInputKind::ButtonDown; });
  };
  const char* kWentOn = "快捷键的修饰键1秒内没有松开,照常开始";

  // Both modifiers are down, but the start names only Ctrl as part of its hotkey.
  desktop->SetModifierKeysDown(kHotkeyCtrl | kHotkeyShift);
  controller.StartStopScript(kHotkeyCtrl);
  std::this_thread::sleep_for(200ms);  // a window in which a click would have come
  EXPECT_EQ(clicks(), 0) << "not while Ctrl is down";
  desktop->SetModifierKeysDown(kHotkeyShift);  // a modifier not of the hotkey does not count
  controller.WaitForMainRun();
  EXPECT_EQ(clicks(), 1);
  // Ctrl went up after about 200 ms, inside the limit, so the run must not log that it gave up
  // waiting.
  EXPECT_EQ(CountOf(kWentOn), 0);

  // Held on: the run goes on after the limit and says so.
  desktop->SetModifierKeysDown(kHotkeyCtrl);
  const auto started = Clock::now();
  controller.StartStopScript(kHotkeyCtrl);
  controller.WaitForMainRun();
  EXPECT_GE(Clock::now() - started, 1s);
  EXPECT_EQ(clicks(), 2);
  EXPECT_EQ(CountOf(kWentOn), 1);

  // A stop ends the wait, and nothing is sent; a start by the button waits for nothing.
  controller.StartStopScript(kHotkeyCtrl);
  controller.StartStopScript();
  controller.WaitForMainRun();
  EXPECT_EQ(clicks(), 2);
  EXPECT_EQ(Status(), "  脚本已停止");
  // Ctrl is still down here as well; the click goes out because this start names no hotkey
  // modifiers.
  controller.StartStopScript();
  controller.WaitForMainRun();
  EXPECT_EQ(clicks(), 3);
}

}  // namespace
}  // namespace qs::test
