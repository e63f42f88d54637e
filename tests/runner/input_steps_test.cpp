/*
 * Runs script lines for the mouse, keyboard, text, delay, alarm and pause steps against a
 * simulated desktop and compares what the desktop received and what was logged. RunLine and
 * RunLines reset the pointer, the recorded inputs and the log, run one pass of the main script and
 * return its inputs; StepLog then reads the messages of that same run. OffScreenTest repeats this
 * with the window partly off the screen. A few tests call the mouse and keyboard actions directly,
 * with a session but no script.
 */
#include "runner/input_steps.h"

#include "core/control_names.h"
#include "core/ini_file.h"
#include "runner/runner_fixture.h"

namespace qs::test {
namespace {

using K = SimInputKind;

class InputStepTest : public RunnerTest {
 protected:
  // Runs one line as a one-pass main script and returns what the desktop received.
  std::vector<SimInput> RunLine(const std::string& line) {
    desktop->SetPointer({130, 140});  // client point (30, 40) of the bound window
    desktop->ClearInputs();
    // Closing discards the log, so StepLog sees this run alone and not the case before.
    env.log.Close();
    env.log.Open();
    SetMainScript({line});
    Run(RunMode::Main, 1);
    return Received();
  }
  // Inputs as received; which call produced them matters only for text.
  std::vector<SimInput> Received() const {
    auto inputs = Inputs();
    for (SimInput& input : inputs) {
      // Key and Button leave via empty and inputs are compared as a whole, so without this no
      // pointer or key input would match.
      if (input.kind != K::Text) input.via.clear();
    }
    return inputs;
  }
  // The step's own log lines, without the run's start and end lines.
  std::vector<std::string> StepLog() const {
    auto all = LogMessages();
    // Fits a finished main run, which logs at least its start and its end; with fewer than two
    // messages the range would be invalid. Start, "延时1.9", end becomes {"延时1.9"}.
    return {all.begin() + 1, all.end() - 1};
  }
  SimInput Key(K kind, int code) const { return {kind, 0, 0, 0, code, "", window, ""}; }
  SimInput Button(K kind, int button, int x, int y) const { return {kind, x, y, button, 0, "", window, ""}; }
};

TEST_F(InputStepTest, EachLineActsOnTheBoundWindowAndLogsItsLine) {
  struct Case {
    std::string line;
    std::vector<SimInput> inputs;
    std::vector<std::string> log;
  };
  const SimInput move{K::PointerMove, 100, 200, 0, 0, "", window, ""};
  // Odd operands are part of the contract. A y that is not a number reads as 0, while the log
  // keeps the text as written; a move without a comma neither acts nor logs; an unknown mouse or
  // key action logs but sends nothing; the key name back, like the missing second key of 组合键:A,
  // goes out as code 0. A text ends at its next colon, so 文本:时间:12 types 时间. A key or button
  // pressed without a release stays down when the run ends.
  const std::vector<Case> cases{
      {"移动:100,200", {move}, {"鼠标移动到:100,200"}},
      {"移动:100,abc", {{K::PointerMove, 100, 0, 0, 0, "", window, ""}}, {"鼠标移动到:100,abc"}},
      {"移动:100", {}, {}},
      {"鼠标:左键单击", {Button(K::ButtonDown, 1, 30, 40), Button(K::ButtonUp, 1, 30, 40)}, {"鼠标;左键单击"}},
      {"鼠标:左键双击",
       {Button(K::ButtonDown, 1, 30, 40), Button(K::ButtonUp, 1, 30, 40), Button(K::ButtonDown, 1, 30, 40),
        Button(K::ButtonUp, 1, 30, 40)},
       {"鼠标;左键双击"}},
      {"鼠标:左键按下", {Button(K::ButtonDown, 1, 30, 40)}, {"鼠标;左键按下"}},
      {"鼠标:左键弹起", {Button(K::ButtonUp, 1, 30, 40)}, {"鼠标;左键弹起"}},
      {"鼠标:右键单击", {Button(K::ButtonDown, 3, 30, 40), Button(K::ButtonUp, 3, 30, 40)}, {"鼠标;右键单击"}},
      {"鼠标:右键按下", {Button(K::ButtonDown, 3, 30, 40)}, {"鼠标;右键按下"}},
      {"鼠标:右键弹起", {Button(K::ButtonUp, 3, 30, 40)}, {"鼠标;右键弹起"}},
      {"鼠标:", {}, {"鼠标;"}},
      {"鼠标:中键单击", {}, {"鼠标;中键单击"}},
      {"键盘:A", {Key(K::KeyDown, 0x41), Key(K::KeyUp, 0x41)}, {"键盘操作:A"}},
      {"键盘:A|按下", {Key(K::KeyDown, 0x41), Key(K::KeyUp, 0x41)}, {"键盘操作:A|按下"}},
      {"键盘:Enter(回车)|按住", {Key(K::KeyDown, 0x0D)}, {"键盘操作:Enter(回车)|按住"}},
      {"键盘:F12|松开", {Key(K::KeyUp, 0x7B)}, {"键盘操作:F12|松开"}},
      {"键盘:A|敲打", {}, {"键盘操作:A|敲打"}},
      {"键盘:back", {Key(K::KeyDown, 0), Key(K::KeyUp, 0)}, {"键盘操作:back"}},
      {"键盘:", {}, {}},
      {"组合键:Ctrl+A",
       {Key(K::KeyDown, 0x11), Key(K::KeyDown, 0x41), Key(K::KeyUp, 0x41), Key(K::KeyUp, 0x11)},
       {"键盘操作:Ctrl|按住", "键盘操作:A|按下", "键盘操作:Ctrl|松开"}},
      {"组合键:A",
       {Key(K::KeyDown, 0x41), Key(K::KeyDown, 0), Key(K::KeyUp, 0), Key(K::KeyUp, 0x41)},
       {"键盘操作:A|按住", "键盘操作:|按下", "键盘操作:A|松开"}},
      {"文本:时间:12", {{K::Text, 0, 0, 0, 0, "时间", window, "SendString"}}, {"向窗口发送文本-时间"}},
      {"延时:1.9", {}, {"延时1.9"}},
      {"延时:-5", {}, {"延时-5"}},
      {"激活窗口:随便什么", {{K::Activate, 0, 0, 0, 0, "", window, ""}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(RunLine(c.line), c.inputs);
    EXPECT_EQ(StepLog(), c.log);
  }
}

TEST_F(InputStepTest, TextModesChooseTheCallAndTheWindow) {
  // A second window lies over the bound one, under the pointer: the foreground text mode types there.
  const WindowHandle other = desktop->AddWindow("别的", {120, 130, 50, 50});
  struct Case {
    int mode;
    const char* via;
    WindowHandle target;
  };
  for (const Case& c :
       std::vector<Case>{{0, "SendString", window}, {1, "SendString2", window}, {2, "SendString2", other}}) {
    SCOPED_TRACE(c.mode);
    controls.SetSelectedIndex(control::组合框_文本模式, c.mode);
    EXPECT_EQ(RunLine("文本:你好"), (std::vector<SimInput>{{K::Text, 0, 0, 0, 0, "你好", c.target, c.via}}));
  }
}

// The bound window hangs 200 pixels past the left edge of the 1920 x 1080 screen, its client
// area at (-200, 50): its client point (50, 50) lies off the screen.
class OffScreenTest : public InputStepTest {
 protected:
  // The window belongs to the shared desktop, so a second automation object can move it. A client
  // point (x, y) is now screen point (x - 200, y + 50): (50, 50) is (-150, 100).
  OffScreenTest() { desktop->CreateAutomation()->MoveWindow(window, -200, 50); }
  void BindMouseMode(int index, const std::string& mode) {
    controls.SetSelectedIndex(control::组合框_鼠标模式, index);
    env.automation.Get()->BindWindow(window, "normal", mode, "normal", 0);
  }
  // Takes several lines for one run, so that a refused move and the click after it share that run.
  // The window covers screen x -200 to 599 and y 50 to 649, so the pointer starts outside it.
  std::vector<SimInput> RunLines(const std::vector<std::string>& lines) {
    desktop->SetPointer({700, 700});  // over nothing
    desktop->ClearInputs();
    env.log.Close();
    env.log.Open();
    SetMainScript(lines);
    Run(RunMode::Main, 1);
    return Received();
  }
  SimInput Move(int x, int y) const { return {K::PointerMove, x, y, 0, 0, "", window, ""}; }
};

TEST_F(OffScreenTest, ForegroundModesRefuseAPointOffTheScreenAndDoNotClickElsewhere) {
  // Unchecked, the real pointer stopped at the edge, (0, 100), and the click hit the window's
  // point (200, 50). The sent-event modes reach the hidden part as they are.
  struct Case {
    int index;
    std::string mode;
    bool refused;
  };
  const std::vector<Case> cases{{0, "normal", true},    {1, "windows", false}, {2, "windows2", false},
                                {3, "windows3", false}, {4, "dx", true},       {5, "dx2", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    BindMouseMode(c.index, c.mode);
    const auto inputs = RunLines({"移动:50,50", "鼠标:左键单击"});
    if (c.refused) {
      EXPECT_EQ(inputs, std::vector<SimInput>{});
      // Two lines give three messages: the move logs its refusal in place of its usual text, while
      // the click logs its own line first and then the refused point.
      EXPECT_EQ(StepLog(),
                (std::vector<std::string>{"鼠标点不在屏幕上:50,50", "鼠标;左键单击", "鼠标点不在屏幕上:50,50"}));
      // An unmoved pointer shows that the move was dropped, not cut off at the screen's edge.
      EXPECT_EQ(desktop->Pointer().x, 700);
    } else {
      EXPECT_EQ(inputs, (std::vector<SimInput>{Move(50, 50), Button(K::ButtonDown, 1, 50, 50),
                                               Button(K::ButtonUp, 1, 50, 50)}));
      EXPECT_EQ(StepLog(), (std::vector<std::string>{"鼠标移动到:50,50", "鼠标;左键单击"}));
    }
  }
}

// The cases are pairs on either side of an edge: client x 199 is screen -1 and 2119 is screen
// 1919, the last column; client y -50 is screen 0 and 1030 is screen 1080, one row too far. The
// point (2119, 10) lies far outside the client area and is still accepted.
TEST_F(OffScreenTest, TheScreenEdgesDecideAndTheWindowsOwnEdgesDoNot) {
  struct Case {
    const char* line;
    bool on_screen;
  };
  // Screen x 0 is client x 200, screen y 1079 client y 1029; the client area is 800 x 600.
  const std::vector<Case> cases{{"移动:199,10", false},  {"移动:200,10", true},   {"移动:2119,10", true},
                                {"移动:2120,10", false}, {"移动:300,1029", true}, {"移动:300,1030", false},
                                {"移动:300,-50", true},  {"移动:300,-51", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto inputs = RunLines({c.line, "鼠标:右键单击"});
    EXPECT_EQ(inputs.size(), c.on_screen ? 3u : 0u);
  }
}

// After a refused move, presses are dropped until a move succeeds, but a release still goes out
// where the pointer is, so a button pressed earlier does not stay down. Here the right press is
// dropped, the left release passes, and the move to (300, 60), screen (100, 110), lets the last
// click through.
TEST_F(OffScreenTest, AMoveThatHappensClicksAgainAndReleasesAlwaysGoOut) {
  const auto inputs =
      RunLines({"鼠标:左键按下", "移动:50,50", "鼠标:右键按下", "鼠标:左键弹起", "移动:300,60", "鼠标:左键单击"});
  // (700, 700) is client point (900, 650), outside the window but where the pointer is.
  EXPECT_EQ(inputs,
            (std::vector<SimInput>{Button(K::ButtonDown, 1, 900, 650), Button(K::ButtonUp, 1, 900, 650), Move(300, 60),
                                   Button(K::ButtonDown, 1, 300, 60), Button(K::ButtonUp, 1, 300, 60)}));
  EXPECT_EQ(StepLog(), (std::vector<std::string>{"鼠标;左键按下", "鼠标点不在屏幕上:50,50", "鼠标;右键按下",
                                                 "鼠标点不在屏幕上:50,50", "鼠标;左键弹起", "鼠标移动到:300,60",
                                                 "鼠标;左键单击"}));
  EXPECT_TRUE(held.Empty()) << "the refused press was never held";
}

TEST_F(OffScreenTest, UnboundThePointIsAScreenPoint) {
  // The plugin and env keep separate records of the binding, so both have to be told.
  env.automation.Get()->UnBindWindow();
  env.MarkUnbound();
  EXPECT_EQ(RunLines({"移动:-1,5", "鼠标:左键单击"}), std::vector<SimInput>{});
  EXPECT_EQ(StepLog().front(), "鼠标点不在屏幕上:-1,5");
  EXPECT_EQ(RunLines({"移动:0,5", "鼠标:左键单击"}).size(), 3u);
}

TEST_F(OffScreenTest, MonitorClicksAtAPointOffTheScreenAreRefusedToo) {
  std::stop_source never;
  RunSession session{env, never.get_token(), held};
  desktop->ClearInputs();
  // The click names no point, so the move before it decides whether it goes out. Client (50, 50)
  // is screen (-150, 100) and fails; (250, 50) is screen (50, 100) and frees the next click.
  EXPECT_FALSE(MovePointerTo(session, 50, 50));
  MouseButtonAction(session, ReadMouseOperand("左键单击"));
  EXPECT_EQ(Received(), std::vector<SimInput>{});
  EXPECT_TRUE(MovePointerTo(session, 250, 50));
  MouseButtonAction(session, ReadMouseOperand("左键单击"));
  EXPECT_EQ(Received().size(), 3u);
}

TEST_F(InputStepTest, PauseLinesSetTheMonitorFlags) {
  struct Case {
    const char* line;
    std::atomic<bool>* flag;
    bool paused;
    const char* log;
  };
  // For 找图 an operand that is not 恢复 still pauses, as 别的 shows. Each resume row follows a pause of
  // the same flag, so false has to come from the line itself.
  const std::vector<Case> cases{
      {"找色:暂停", &env.colour_monitor_paused, true, "找色暂停"},
      {"找色:恢复", &env.colour_monitor_paused, false, "找色恢复"},
      {"找图:暂停", &env.picture_monitor_paused, true, "找图暂停"},
      {"找图:别的", &env.picture_monitor_paused, true, "找图暂停"},
      {"找图:恢复", &env.picture_monitor_paused, false, "找图恢复"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    RunLine(c.line);
    EXPECT_EQ(c.flag->load(), c.paused);
    EXPECT_EQ(StepLog(), std::vector<std::string>{c.log});
  }
}

TEST_F(InputStepTest, AlarmPlaysTheSoundOncePerCountWithASecondBetween) {
  // A batching output is asked to pass the alarm's line on at once, before the first sound.
  std::vector<std::string> logged_at_flush;
  // -1 tells a flush that never came from one before the first sound, which gives 0. A later flush
  // overwrites both values, so 0 also means that none followed a sound.
  int plays_at_flush = -1;
  const int flush = env.log.SubscribeFlush([&] {
    logged_at_flush = LogMessages();
    plays_at_flush = sound.plays.load();
  });
  const auto started = std::chrono::steady_clock::now();
  RunLine("报警:2次");
  // The callback refers to locals of this test, and env outlives them.
  env.log.UnsubscribeFlush(flush);
  // Two sounds take at least 2000 ms, so a second is spent for each of them, not just once between
  // the two.
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2000));
  EXPECT_EQ(sound.plays.load(), 2);
  EXPECT_EQ(sound.last_size.load(), 10026u);
  EXPECT_EQ(StepLog(), std::vector<std::string>{"播放声音"});
  ASSERT_FALSE(logged_at_flush.empty()) << "the alarm asks for the log to be passed on";
  EXPECT_EQ(logged_at_flush.back(), "播放声音");
  EXPECT_EQ(plays_at_flush, 0);
}

TEST_F(InputStepTest, ShieldModeWritesTheShieldFileInsteadOfActing) {
  controls.SetChecked(control::选择框_保护盾, true);
  const auto handle = std::to_string(window);
  struct Entry {
    const char* section;
    const char* key;
    std::string value;
  };
  struct Case {
    const char* line;
    std::vector<Entry> entries;
    const char* log;
  };
  // The bracketed part of a key name is not stored: Enter(回车) becomes Enter with code 13, and
  // without an action it gets 按下. Codes are written in decimal, so A is 65 where the normal mode
  // sends 0x41.
  const std::vector<Case> cases{
      {"移动:100,200", {{"窗口句柄", "句柄", handle}, {"鼠标操作", "鼠标移动", "100,200"}}, "鼠标移动到:100,200"},
      {"鼠标:左键单击", {{"窗口句柄", "句柄", handle}, {"鼠标操作", "鼠标动作", "左键单击"}}, "鼠标;左键单击"},
      {"键盘:A|按住",
       {{"窗口句柄", "句柄", handle},
        {"键盘操作", "按键", "A"},
        {"键盘操作", "按键码", "65"},
        {"键盘操作", "按键动作", "按住"}},
       "键盘操作:A|按住"},
      {"键盘:Enter(回车)",
       {{"键盘操作", "按键", "Enter"}, {"键盘操作", "按键码", "13"}, {"键盘操作", "按键动作", "按下"}},
       "键盘操作:Enter(回车)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Without this, a value written by the case before could satisfy the checks of this one.
    std::filesystem::remove(env.shield_file);
    EXPECT_TRUE(RunLine(c.line).empty()) << "no call reaches the automation object";
    for (const Entry& e : c.entries) {
      EXPECT_EQ(ReadIniValue(env.shield_file, e.section, e.key), e.value) << e.section << "/" << e.key;
    }
    EXPECT_EQ(StepLog(), std::vector<std::string>{c.log});
  }
  EXPECT_EQ(env.shield_file, data.Path() / "sys_t.ini");
}

// The actions need a session but no running script. The click uses the pointer where it stands,
// client (30, 40), and is complete in itself, so the entry left in held comes from the Space key,
// which is pressed and not released.
TEST_F(InputStepTest, MonitorsCallTheMouseAndKeyboardActionsDirectly) {
  std::stop_source never;
  RunSession session{env, never.get_token(), held};
  desktop->SetPointer({130, 140});
  MouseButtonAction(session, ReadMouseOperand("右键单击"));
  KeyboardAction(session, ReadKeyOperand("Space(空格)|按住"));
  EXPECT_EQ(Received(), (std::vector<SimInput>{Button(K::ButtonDown, 3, 30, 40), Button(K::ButtonUp, 3, 30, 40),
                                               Key(K::KeyDown, 0x20)}));
  EXPECT_FALSE(held.Empty()) << "a held key is remembered for a later stop";
}

}  // namespace
}  // namespace qs::test
