// The find-colour monitor on the simulated desktop: what each condition logs and does, the
// form check at its start, its script actions, pause and resume, and the colour swatch.
#include "watch/colour_monitor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "core/control_names.h"
#include "support/virtual_keys.h"
#include "watch/colour_text.h"
#include "watch/monitor_fixture.h"

namespace qs::test {
namespace {

using namespace std::chrono_literals;

class ColourMonitorTest : public MonitorTest {
 protected:
  // The caption has to agree with the hotkey text that Make hands to the monitor, since tests
  // compare the whole caption after a stop with this one.
  ColourMonitorTest() { controls.SetText(control::按钮_找色开始停止, "找色开始(Ctrl+F11)"); }

  std::unique_ptr<Monitor> Make(ColourShown shown = nullptr) {
    auto monitor = MakeColourMonitor(env, std::move(shown));
    monitor->SetHotkeyText([] { return std::string("Ctrl+F11"); });
    return monitor;
  }
  // Repainting the whole window white removes the pixel of an earlier case; without a point, no
  // orange is left anywhere.
  void Paint(std::optional<ScreenPoint> orange) {
    desktop->FillRect(window, 0, 0, 800, 600, 0xFFFFFF);
    if (orange) desktop->SetPixel(window, orange->x, orange->y, 0xFF8800);
  }
  void UntickAll() {
    for (int n = 1; n <= 4; ++n) controls.SetChecked(Name("选择框_", "找色", "条件", n), false);
  }
  // Counts key-down events only, so that a press and its release add up to one.
  int EnterPresses() const {
    int presses = 0;
    for (const SimInput& key : InputsOf(SimInputKind::KeyDown)) presses += key.code == kEnter ? 1 : 0;
    return presses;
  }
};

TEST_F(ColourMonitorTest, EachOutcomeLogsWhatItSawAndActsOnEveryPassItHolds) {
  struct Case {
    const char* what;
    std::optional<ScreenPoint> orange;
    int condition;
    int outcome;  // 0 满足, 1 不满足
    const char* log;
    bool fires;
  };
  // The colour in the log is the one read at the condition's point, not the one searched for. With
  // orange at 120,86 the point 120,85 is still white, so the line says FFFFFF although the
  // condition matches.
  const std::vector<Case> cases{
      {"shown where expected", ScreenPoint{120, 85}, 1, 0, "找色条件1,颜色FF8800相符,触发事件", true},
      // Only the x of the probe's answer is compared.
      {"shown one below: still a match", ScreenPoint{120, 86}, 1, 0, "找色条件1,颜色FFFFFF相符,触发事件", true},
      {"shown one beside: no match", ScreenPoint{121, 85}, 4, 0, "找色条件4,颜色FFFFFF不相符", false},
      {"missing, expected missing", std::nullopt, 3, 1, "找色条件3,颜色FFFFFF不相符,触发事件", true},
      {"condition 2 logs its trigger without the colour", std::nullopt, 2, 1, "找色条件2,颜色不相符,触发事件", true},
      {"shown, expected missing", ScreenPoint{120, 85}, 1, 1, "找色条件1,颜色FF8800相符", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    UntickAll();
    Paint(c.orange);
    SetCondition("找色", c.condition, "120,85|FF8800", c.outcome);
    SetKey("找色", c.condition);
    auto monitor = Make();
    monitor->StartStop();
    // Waiting for the line twice shows that the condition is evaluated again on a later pass, not
    // just once after the start.
    ASSERT_TRUE(WaitForLog(c.log, 2)) << ::testing::PrintToString(LogMessages());
    // The line is logged before the event acts: wait for the second pass's keys, not its line.
    if (c.fires) {
      EXPECT_TRUE(WaitUntil([&] { return EnterPresses() >= 2; }));
    }
    // The monitor is stopped before the presses are counted, so that the two checks below see the
    // same number.
    monitor->Shutdown();
    // Together these two checks allow either no press at all or at least two. A single press fails
    // in both kinds of case: 1 >= 2 is false where the event should fire, and 1 == 0 is false
    // where it should not.
    EXPECT_EQ(EnterPresses() >= 2, c.fires) << EnterPresses() << " presses";
    EXPECT_EQ(EnterPresses() == 0, !c.fires);
    EXPECT_TRUE(Shown().empty());
  }
}

// Ctrl+F11 starts the monitor while the user's Ctrl is down: its first click would arrive as a
// Ctrl+click. Its first pass waits until that modifier is let go.
TEST_F(ColourMonitorTest, AMonitorStartedByAHotkeyWaitsForItsModifiersToGoUp) {
  SetCondition("找色", 1, "120,85|FF8800", 1);  // fires on every pass
  SetMouse("找色", 1, 0);
  desktop->SetModifierKeysDown(kHotkeyCtrl);
  auto monitor = Make();
  monitor->StartStop(kHotkeyCtrl);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // a window in which a pass would have come
  EXPECT_TRUE(InputsOf(SimInputKind::ButtonDown).empty()) << "not while Ctrl is down";
  // The log is empty too, so the wait comes before the whole pass and not just before its click.
  EXPECT_TRUE(LogMessages().empty());
  desktop->SetModifierKeysDown(kHotkeyNoModifier);
  EXPECT_TRUE(WaitUntil([&] { return !InputsOf(SimInputKind::ButtonDown).empty(); }));
  monitor->Shutdown();
}

TEST_F(ColourMonitorTest, TheMouseActsAtTheConditionsPointThenTheKeyIsPressed) {
  Paint(ScreenPoint{120, 85});
  SetCondition("找色", 1, "120,85|FF8800");
  SetMouse("找色", 1, 1);  // 左键双击
  SetKey("找色", 1);
  auto monitor = Make();
  monitor->StartStop();
  // The key's line is the last of the three that one pass logs, so once it appears the move and
  // the click have been made as well.
  ASSERT_TRUE(WaitForLog("键盘操作:Enter(回车)"));
  monitor->Shutdown();
  const auto log = LogMessages();
  ASSERT_GE(log.size(), 3u);
  // Further passes may have run before the shutdown, so only the first three entries are compared.
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 3),
            (std::vector<std::string>{"找色条件1,颜色FF8800相符,触发事件", "鼠标;左键双击", "键盘操作:Enter(回车)"}));
  const auto inputs = Inputs();
  ASSERT_GE(inputs.size(), 3u);
  EXPECT_EQ(inputs[0].kind, SimInputKind::PointerMove);
  EXPECT_EQ(inputs[0].x, 120);
  EXPECT_EQ(inputs[0].y, 85);
  EXPECT_EQ(inputs[1].kind, SimInputKind::ButtonDown);
  EXPECT_EQ(inputs[1].x, 120);
  // Each double click presses the button twice. The total stays even however many passes ran
  // before the shutdown.
  EXPECT_EQ(InputsOf(SimInputKind::ButtonDown).size() % 2, 0u) << "double clicks only";
}

// The pause between conditions follows each ticked condition but the fourth.
TEST_F(ColourMonitorTest, ThePauseBetweenConditionsFollowsTickedConditionsOneToThreeOnly) {
  // The pause is far longer than the test waits, so a condition that pauses logs its line once,
  // and one that does not soon logs it three times.
  controls.SetText(control::编辑框_条件间延时, "60000");
  struct Case {
    int condition;
    bool pauses;
  };
  for (const Case& c : {Case{4, false}, Case{3, true}}) {
    SCOPED_TRACE(c.condition);
    Reset();
    UntickAll();
    SetCondition("找色", c.condition, "120,85|FF8800");
    auto monitor = Make();
    monitor->StartStop();
    std::string line = "找色条件";
    line += std::to_string(c.condition);
    line += ",颜色FFFFFF不相符";
    if (c.pauses) {
      ASSERT_TRUE(WaitForLog(line));
      // Time in which a second pass would have logged again if no pause were being kept.
      std::this_thread::sleep_for(300ms);
      EXPECT_EQ(CountLog(line), 1);
    } else {
      EXPECT_TRUE(WaitForLog(line, 3)) << "unticked conditions 1 to 3 add no pause";
    }
    monitor->Shutdown();
  }
}

// The script's own last line pauses the monitor, so the count of runs is exact.
TEST_F(ColourMonitorTest, AScriptRunsItsCountOnTheMonitorsThreadAndItsPauseLineHoldsTheMonitor) {
  Paint(ScreenPoint{120, 85});
  // The pause line holds the monitor's next pass, not the script under way: with a count of 2 the
  // script still runs a second time, which gives two "hi" from one trigger.
  WriteScript("打怪.txt", {"文本:hi", "找色:暂停"});
  SetCondition("找色", 1, "120,85|FF8800");
  SetScript("找色", 1, "打怪.txt", "2", 0);
  env.colour_monitor_paused.store(true);  // a start clears what an earlier run left
  auto monitor = Make();
  monitor->StartStop();
  ASSERT_TRUE(WaitForLog("执行脚本完成"));
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(TypedTexts(), (std::vector<std::string>{"hi", "hi"}));
  EXPECT_EQ(CountLog("找色条件1,颜色FF8800相符,触发事件"), 1) << "paused since";
  EXPECT_EQ(CountLog("执行找色脚本"), 1);
  EXPECT_TRUE(monitor->Running());

  env.colour_monitor_paused.store(false);  // as a "找色:恢复" line does
  ASSERT_TRUE(WaitForLog("执行脚本完成", 2)) << "resumes within its poll";
  monitor->Shutdown();
  // The resumed monitor fires once more and runs the script twice again, so 2 + 2 texts. The
  // script's own pause line then holds it, which keeps the total from growing.
  EXPECT_EQ(TypedTexts().size(), 4u);
}

TEST_F(ColourMonitorTest, PauseAndResumeLinesOfAnotherRunHoldAndFreeThePasses) {
  Paint(ScreenPoint{120, 85});
  SetCondition("找色", 1, "120,85|FF8800");
  auto monitor = Make();
  monitor->StartStop();
  const std::string fired = "找色条件1,颜色FF8800相符,触发事件";
  ASSERT_TRUE(WaitForLog(fired));
  // The pause comes from a separate main run while the monitor works on its own thread; the two
  // meet in the shared pause flag.
  SetMainScript({"找色:暂停"});
  Run(RunMode::Main, 1);
  std::this_thread::sleep_for(300ms);  // the pass under way ends
  // Taken only after the pass under way has had time to end, since that pass may still log after
  // the pause line has run.
  const int paused_at = CountLog(fired);
  std::this_thread::sleep_for(400ms);
  EXPECT_EQ(CountLog(fired), paused_at);
  SetMainScript({"找色:恢复"});
  Run(RunMode::Main, 1);
  // WaitForLog counts from the start of the log, so two fresh passes are asked for as paused_at +
  // 2.
  EXPECT_TRUE(WaitForLog(fired, paused_at + 2));
  monitor->Shutdown();
}

TEST_F(ColourMonitorTest, ACountOfZeroAndEndlessRunsKeepTheMonitorInTheActionSecondsEndIt) {
  Paint(ScreenPoint{120, 85});
  WriteScript("打怪.txt", {"文本:x", "延时:20"});
  struct Case {
    const char* amount;
    int unit;
    bool ends;
  };
  // Unit 0 is a number of runs, 1 a number of seconds and 2 endless. A count of 0 never finishes,
  // and for endless runs the amount "5" has no effect.
  for (const Case& c : {Case{"0", 0, false}, Case{"5", 2, false}, Case{"1", 1, true}}) {
    SCOPED_TRACE(c.unit);
    Reset();
    SetCondition("找色", 1, "120,85|FF8800");
    SetScript("找色", 1, "打怪.txt", c.amount, c.unit);
    auto monitor = Make();
    monitor->StartStop();
    const std::string fired = "找色条件1,颜色FF8800相符,触发事件";
    if (c.ends) {
      EXPECT_TRUE(WaitForLog(fired, 2)) << "the script ran its second and the monitor went on";
    } else {
      // Five typed texts with a single trigger line show that the script is repeating inside the
      // first pass's action; the missing completion line shows that it has not ended.
      ASSERT_TRUE(WaitUntil([&] { return TypedTexts().size() >= 5; })) << ::testing::PrintToString(LogMessages());
      EXPECT_EQ(CountLog(fired), 1);
      EXPECT_EQ(CountLog("执行脚本完成"), 0);
    }
    // In the first two cases the script is still repeating when the shutdown comes.
    monitor->Shutdown();
  }
}

TEST_F(ColourMonitorTest, AScriptThatCannotBeLoadedSaysSoAndTheMonitorGoesOn) {
  Paint(ScreenPoint{120, 85});
  SetCondition("找色", 1, "120,85|FF8800");
  SetScript("找色", 1, "没有.txt", "1", 0);
  auto monitor = Make();
  monitor->StartStop();
  // A second message can only come from a second pass, so the failed load did not end the monitor.
  ASSERT_TRUE(WaitUntil([&] { return Shown().size() >= 2; }));
  EXPECT_TRUE(monitor->Running());
  monitor->Shutdown();
  // The record of shown messages is read directly below, so its mutex is taken first.
  std::lock_guard lock(messages.mutex);
  EXPECT_EQ(messages.shown[0].text, "脚本文件打开失败！");
  EXPECT_EQ(messages.shown[0].caption, "青梭提示!");
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
}

// A condition in the wrong form ends the monitor with its message, and the window says it has
// stopped (the button starts it again).
TEST_F(ColourMonitorTest, TheFormCheckShowsEachConditionsMessageAndLeavesTheMonitorStopped) {
  struct Case {
    int condition;
    const char* text;
    const char* message;
    const char* caption;
    const char* log;
  };
  // The wording depends on the condition and on the fault. An empty text or a missing "|" gets a
  // log line that names the cause; a missing comma gets the plain one. For condition 2 a missing
  // "|" shows #1 and a caption, a missing comma #2 and an empty caption.
  const std::vector<Case> cases{
      {1, "", "条件1格式有错误#1！", "青梭提示", "找色条件1格式有错误:条件是空的"},
      {2, "120,85", "条件2格式有错误#1！", "青梭提示", "找色条件2格式有错误:缺少\"|\""},
      {1, "120|FF0000", "条件1格式有错误#1！", "青梭提示", "找色条件1格式有错误"},
      {2, "120|FF0000", "条件2格式有错误#2！", "", "找色条件2格式有错误"},
      {3, "100|FF0000", "条件格式有错误#3！", "", "找色条件3格式有错误"},
      {4, "4|FF0000", "条件格式有错误#4！", "", "找色条件4格式有错误"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Reset();
    UntickAll();
    SetCondition("找色", 1, "120,85|FF8800");  // in form: the bad one decides
    // Where the case is about condition 1 itself, this overwrites the good text set just above.
    SetCondition("找色", c.condition, c.text);
    auto monitor = Make();
    monitor->StartStop();
    ASSERT_TRUE(WaitUntil([&] { return Shown().size() == 1; }));
    EXPECT_TRUE(WaitUntil([&] { return !monitor->Running(); })) << "answered, it ends by itself";
    monitor->Shutdown();
    EXPECT_EQ(controls.Text(control::按钮_找色开始停止), "找色开始(Ctrl+F11)");
    EXPECT_EQ(Status(), "  找色已停止");
    std::lock_guard lock(messages.mutex);
    EXPECT_EQ(messages.shown[0].text, c.message);
    EXPECT_EQ(messages.shown[0].caption, c.caption);
    EXPECT_FALSE(messages.shown[0].cut_short) << "the box is shown before the monitor ends";
    EXPECT_EQ(LogMessages(), std::vector<std::string>{c.log}) << "and nothing was probed";
  }
  // Conditions that are not ticked are not checked.
  Reset();
  UntickAll();
  SetCondition("找色", 1, "120,85|FF8800");
  // The bad text goes straight into the box and the row stays unticked, so the form check has to
  // pass over it.
  controls.SetText(Name("编辑框_", "找色", "触发条件", 2), "bad");
  auto monitor = Make();
  monitor->StartStop();
  EXPECT_TRUE(WaitForLog("找色条件1,颜色FFFFFF不相符", 2));
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ColourMonitorTest, StartNeedsABoundWindowAndTheButtonTogglesCaptionStatusAndObject) {
  env.MarkUnbound();
  auto monitor = Make();
  monitor->StartStop();
  EXPECT_FALSE(monitor->Running());
  EXPECT_EQ(controls.Text(control::按钮_找色开始停止), "找色开始(Ctrl+F11)");
  // Comparing the whole list first makes sure that shown[0] exists before it is read.
  ASSERT_EQ(Shown(), std::vector<std::string>{"你没有绑定窗口,请先绑定游戏窗口"});
  EXPECT_EQ(messages.shown[0].caption, "青梭提示!");

  env.MarkBound(env.automation.Get(), window);
  // Remembered before the start, because the monitor replaces the object held in env with its own.
  const auto before = env.automation.Get();
  monitor->StartStop();
  EXPECT_TRUE(monitor->Running());
  EXPECT_EQ(controls.Text(control::按钮_找色开始停止), "找色停止(Ctrl+F11)");
  EXPECT_EQ(Status(), "  开始找色");
  EXPECT_TRUE(WaitUntil([&] { return env.automation.Get() != before; })) << "a new object of its own";
  monitor->StartStop();
  // Nothing waits here: the running state, the caption and the status have to change before
  // StartStop returns, even if the thread needs longer to end.
  EXPECT_FALSE(monitor->Running());
  EXPECT_EQ(controls.Text(control::按钮_找色开始停止), "找色开始(Ctrl+F11)");
  EXPECT_EQ(Status(), "  找色已停止");

  // Started again at once, while the stopped thread may still be ending.
  SetCondition("找色", 1, "120,85|FF8800");
  monitor->StartStop();
  EXPECT_TRUE(WaitForLog("找色条件1,颜色FFFFFF不相符"));
  EXPECT_EQ(controls.Text(control::按钮_找色开始停止), "找色停止(Ctrl+F11)");
}

TEST_F(ColourMonitorTest, TheSwatchHearsTheColourReadWhileTheDebugWindowIsOpen) {
  Paint(ScreenPoint{120, 85});
  SetCondition("找色", 1, "120,85|ff8800");
  // The callback may run on the monitor's thread, hence the lock. Both the mutex and the list are
  // declared before the monitor, so they are destroyed after it.
  std::mutex mutex;
  std::vector<std::pair<std::string, long long>> heard;
  auto monitor = Make([&](const std::string& colour, long long value) {
    std::lock_guard lock(mutex);
    heard.emplace_back(colour, value);
  });
  env.log.Close();
  monitor->StartStop();
  std::this_thread::sleep_for(200ms);
  {
    std::lock_guard lock(mutex);
    EXPECT_TRUE(heard.empty()) << "the debug window is closed";
  }
  env.log.Open();
  ASSERT_TRUE(WaitForLog("找色条件1,颜色FF8800相符,触发事件")) << "either case of the colour text matches";
  monitor->Shutdown();
  std::lock_guard lock(mutex);
  ASSERT_FALSE(heard.empty());
  // The colour arrives in upper case although the condition was typed in lower case, because it is
  // the colour read from the window. Its number is 0xFF + 0x88 * 256 = 35071.
  EXPECT_EQ(heard.back(), (std::pair<std::string, long long>{"FF8800", ColourValue("FF8800")}));
}

// Left open by the form check: a text edited during the run, or a probe that fails, reads as
// "no match" and the monitor goes on.
TEST_F(ColourMonitorTest, ATextEditedIntoABadFormOrAWindowThatWentAwayReadsAsNoMatch) {
  Paint(ScreenPoint{120, 85});
  SetCondition("找色", 1, "120,85|FF8800");
  auto monitor = Make();
  monitor->StartStop();
  ASSERT_TRUE(WaitForLog("找色条件1,颜色FF8800相符,触发事件"));
  struct Case {
    const char* text;
    const char* log;
  };
  // With the colour or the "|" missing, the point can still be read and the log shows its real
  // colour. Without the comma there is no point to read, and the log shows 000000.
  for (const Case& c : {Case{"120,85|", "找色条件1,颜色FF8800不相符"}, Case{"120,85", "找色条件1,颜色FF8800不相符"},
                        Case{"12085|FF8800", "找色条件1,颜色000000不相符"}}) {
    SCOPED_TRACE(c.text);
    controls.SetText(Name("编辑框_", "找色", "触发条件", 1), c.text);
    EXPECT_TRUE(WaitForLog(c.log, 2));
  }
  // The good text is put back first, so that the lost window alone is the cause of the next
  // mismatch.
  controls.SetText(Name("编辑框_", "找色", "触发条件", 1), "120,85|FF8800");
  desktop->RemoveWindow(window);
  EXPECT_TRUE(WaitForLog("找色条件1,颜色000000不相符", 3));
  EXPECT_TRUE(monitor->Running());
  monitor->Shutdown();
}

}  // namespace
}  // namespace qs::test
