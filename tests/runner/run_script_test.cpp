/*
 * Runs whole scripts on the simulated desktop and checks which lines ran, in what order and how
 * the run ended. Many lines are 文本 steps, so the typed texts trace the path taken, while the log
 * shows starts, ends and refusals. Runs that end by themselves are made on the test's own thread;
 * those that are stopped or edited meanwhile get a jthread and are watched with WaitUntil or a
 * short sleep. JumpTest replaces the branching step, so that a script can state its jump targets
 * directly.
 */
#include <time.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include "core/control_names.h"
#include "core/number_text.h"
#include "runner/runner_fixture.h"
#include "runner/sub_script.h"
#include "runner/wait_until.h"
#include "script/file_name.h"
#include "script/script_file.h"

namespace qs::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::vector<std::string> Lines(std::initializer_list<const char*> texts) { return {texts.begin(), texts.end()}; }

TEST_F(RunnerTest, CountedRunStartsAtTheSelectedRowAndCountsPassesAtTheEndOfTheList) {
  SetMainScript({"文本:L1", "文本:L2", "文本:L3", "文本:L4", "文本:L5", "文本:L6"});
  env.lists.main.Select(4);  // row 5
  Run(RunMode::Main, 3);

  auto expected = Lines({"L5", "L6"});
  const auto whole = Lines({"L1", "L2", "L3", "L4", "L5", "L6"});
  // Starting at row 5 makes L5 and L6 the first of the three passes, so two whole ones remain.
  for (int pass = 0; pass < 2; ++pass) expected.insert(expected.end(), whole.begin(), whole.end());
  EXPECT_EQ(TypedTexts(), expected);
  const auto log = LogMessages();
  EXPECT_EQ(log.front(), "执行主脚本");
  EXPECT_EQ(log.back(), "执行脚本完成");
  EXPECT_EQ(Status(), "  脚本结束");
  EXPECT_EQ(controls.Text(control::按钮_脚本开始停止), "执行脚本(Shift+F10)");
}

TEST_F(RunnerTest, PassCountZeroRunsUntilStopped) {
  SetMainScript({"文本:a", "文本:b"});
  std::jthread run([this](std::stop_token stop) {
    RunSession session{env, stop, held};
    RunScript(session, RunMode::Main, 0, 0);
  });
  // 40 texts are 20 passes of two lines, so the end of the list did not stop the run.
  EXPECT_TRUE(WaitUntil([this] { return TypedTexts().size() >= 40; }));
  run.request_stop();
  run.join();
  EXPECT_NE(LogMessages().back(), "执行脚本完成") << "a stopped run writes no end texts";
}

TEST_F(RunnerTest, RunTimeIsTestedOnlyBeforeALineStarts) {
  std::mutex mutex;
  std::vector<Clock::time_point> starts;
  env.log.Subscribe([&](const std::string& line) {
    if (line.find("延时") != std::string::npos) {
      std::lock_guard lock(mutex);
      starts.push_back(Clock::now());
    }
  });
  SetMainScript({"延时:80"});
  // At 80 ms a line and a limit of 200 ms, lines start near 0, 80 and 160 ms and the next would
  // start near 240, so about three are expected; the bounds 2 and 4 leave room for timing. The 50
  // passes would take 4 seconds.
  Run(RunMode::Main, 50, 0.2);
  const auto ended = Clock::now();

  std::lock_guard lock(mutex);
  ASSERT_GE(starts.size(), 2u);
  EXPECT_LE(starts.size(), 4u) << "lines went on starting after the run time";
  // The last line started before the limit and still ran to its end.
  EXPECT_GE(ended - starts.back(), 80ms);
  EXPECT_EQ(LogMessages().back(), "执行脚本完成");
}

TEST_F(RunnerTest, SingleStepRunsOneLineAndSelectsTheNextWrappingAtTheEnd) {
  env.lists.editor.SetLines({"文本:L1", "文本:L2", "文本:L3"});
  // A pass count of 0 keeps a main run going until it is stopped, but in editor mode one line runs
  // and the call returns.
  Run(RunMode::Editor, 0);
  EXPECT_EQ(TypedTexts(), Lines({"L1"}));
  EXPECT_EQ(env.lists.editor.SelectedRow(), 1);

  env.lists.editor.Select(2);
  Run(RunMode::Editor, 0);
  EXPECT_EQ(TypedTexts(), Lines({"L1", "L3"}));
  EXPECT_EQ(env.lists.editor.SelectedRow(), 0);
  EXPECT_EQ(LogMessages(), Lines({"向窗口发送文本-L1", "执行脚本完成", "向窗口发送文本-L3", "执行脚本完成"}))
      << "single steps log no start line";
}

TEST_F(RunnerTest, ALineOfNoKnownKindNeverAdvances) {
  SetMainScript({"文本:a", "未知:x", "文本:b", " 延时:5"});
  // The unknown line is read again and again and completes no pass, so the limit of 0.1 seconds is
  // what ends this run.
  Run(RunMode::Main, 5, 0.1);
  EXPECT_EQ(TypedTexts(), Lines({"a"}));
  EXPECT_EQ(env.lists.main.SelectedRow(), 1);
}

TEST_F(RunnerTest, EditsDuringARunTakeEffectOnTheNextRead) {
  SetMainScript({"文本:a", "延时:1"});
  std::jthread run([this](std::stop_token stop) {
    RunSession session{env, stop, held};
    RunScript(session, RunMode::Main, 0, 0);
  });
  // Waiting for the first text makes sure the old line was read before the edit, and makes back()
  // valid below.
  ASSERT_TRUE(WaitUntil([this] { return !TypedTexts().empty(); }));
  env.lists.main.SetLineText(0, "文本:b");
  // This run has no end of its own: the jthread's destructor asks it to stop and joins it.
  EXPECT_TRUE(WaitUntil([this] { return TypedTexts().back() == "b"; }));
}

// The branching steps arrive with the colour and picture checks; this stand-in takes their
// place: "颜色判断:N" jumps to line N, "颜色判断:-" does not jump, "颜色判断:选R" selects row R
// (as a user clicking the list meanwhile) and does not jump.
class JumpTest : public RunnerTest {
 protected:
  // Takes over the handler for 颜色判断 lines. Jump targets count lines from 1 but Select counts rows
  // from 0, so 选2 selects the third line.
  JumpTest() {
    env.steps.Register(LineKind::ColourCheck, [this](RunSession&, const ScriptStep& step) {
      if (step.operand == "-") return StepOutcome::Branch(std::nullopt);
      if (step.operand.rfind("选", 0) == 0) {
        env.lists.main.Select(ReadTruncatedInt(step.operand.substr(std::string("选").size())));
        return StepOutcome::Branch(std::nullopt);
      }
      return StepOutcome::Branch(ReadTruncatedInt(step.operand));
    });
  }
};

TEST_F(JumpTest, JumpsFollowTheRunnersRules) {
  struct Case {
    const char* name;
    std::vector<std::string> script;
    int passes;
    double seconds;
    std::vector<std::string> typed;
    std::string logged;  // the log line of a jump to a line that does not exist, if any
  };
  // After 选2 the selected line is c, and going on from there gives d. In the three-line scripts, 4
  // is the line after the last and a normal end of the pass; 5, 0 and negative numbers end it too,
  // but with a log line. The extreme ints guard the row arithmetic: subtracting 1 from the lowest
  // would overflow.
  const std::vector<Case> cases{
      {"no jump goes on with the next line", {"文本:a", "颜色判断:-", "文本:b"}, 1, 0, Lines({"a", "b"}), ""},
      {"no jump goes on after the row selected meanwhile",
       {"颜色判断:选2", "文本:b", "文本:c", "文本:d"},
       1,
       0,
       Lines({"d"}),
       ""},
      {"a jump to line 1 continues at line 1", {"文本:a", "颜色判断:1", "文本:b"}, 1, 0.05, {}, ""},
      {"a jump to the line after the last ends the pass and counts it",
       {"文本:a", "颜色判断:4", "文本:b"},
       2,
       0,
       Lines({"a", "a"}),
       ""},
      {"a jump forward skips lines", {"颜色判断:3", "文本:b", "文本:c"}, 1, 0, Lines({"c"}), ""},
      {"a jump beyond the line after the last ends the pass and says so",
       {"文本:a", "颜色判断:5", "文本:b"},
       2,
       0,
       Lines({"a", "a"}),
       "跳转的行不存在:5"},
      {"a jump to line 0 ends the pass and says so",
       {"文本:a", "颜色判断:0", "文本:b"},
       2,
       0,
       Lines({"a", "a"}),
       "跳转的行不存在:0"},
      {"a jump below line 1 ends the pass and says so",
       {"文本:a", "颜色判断:-3", "文本:b"},
       2,
       0,
       Lines({"a", "a"}),
       "跳转的行不存在:-3"},
      {"the lowest int is a line that does not exist",
       {"文本:a", "颜色判断:-2147483648", "文本:b"},
       1,
       0,
       Lines({"a"}),
       "跳转的行不存在:-2147483648"},
      {"the highest int is a line that does not exist",
       {"文本:a", "颜色判断:2147483647", "文本:b"},
       1,
       0,
       Lines({"a"}),
       "跳转的行不存在:2147483647"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    desktop->ClearInputs();
    env.log.Close();
    env.log.Open();
    // Clears the row left selected by the case before, since a run starts at the selected row.
    env.lists.main.Select(-1);
    SetMainScript(c.script);
    Run(RunMode::Main, c.passes, c.seconds);
    const auto typed = TypedTexts();
    // The case is recognised by its name, so renaming it would send it to the exact comparison
    // below.
    if (std::string(c.name).find("line 1 continues") != std::string::npos) {
      // The last line jumps back for ever: only the run time ends it, whatever the pass count.
      EXPECT_GT(typed.size(), 2u);
      EXPECT_TRUE(std::all_of(typed.begin(), typed.end(), [](const std::string& t) { return t == "a"; }));
    } else {
      EXPECT_EQ(typed, c.typed);
    }
    const auto log = LogMessages();
    const auto jump_logs =
        std::count_if(log.begin(), log.end(), [](const std::string& m) { return m.rfind("跳转的行不存在:", 0) == 0; });
    if (c.logged.empty()) {
      EXPECT_EQ(jump_logs, 0);
    } else {
      // The bad jump is met once in each pass, so two passes log it twice.
      EXPECT_EQ(jump_logs, c.passes);
      EXPECT_NE(std::find(log.begin(), log.end(), c.logged), log.end());
    }
    EXPECT_EQ(log.back(), "执行脚本完成");
  }
}

// Thread CPU time, which a busy loop uses up and a wait does not, whatever else the machine runs.
std::chrono::nanoseconds ThreadCpuTime() {
  timespec now{};
  // This clock counts the calling thread alone, which is enough because Run works on the test's
  // own thread.
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

TEST_F(RunnerTest, AStalledRunWaitsBetweenReadsInsteadOfSpinning) {
  SetMainScript({"文本:a", "未知:x", "文本:b"});
  const auto cpu_before = ThreadCpuTime();
  const auto started = Clock::now();
  Run(RunMode::Main, 1, 0.5);
  const auto wall = Clock::now() - started;
  const auto cpu = ThreadCpuTime() - cpu_before;
  std::cout << "stalled for " << std::chrono::duration_cast<std::chrono::milliseconds>(wall).count() << " ms using "
            << std::chrono::duration_cast<std::chrono::milliseconds>(cpu).count() << " ms of CPU\n";
  EXPECT_EQ(TypedTexts(), Lines({"a"}));
  EXPECT_GE(wall, 500ms) << "the stall lasts until the run time runs out";
  // A stall of 500 ms may use less than 125 ms of CPU.
  EXPECT_LT(cpu, wall / 4) << "the stalled run kept a core busy";
}

TEST_F(RunnerTest, AStalledRunTakesAnEditOfItsLineAndStopsAtOnce) {
  SetMainScript({"未知:x", "文本:b"});
  std::jthread run([this](std::stop_token stop) {
    RunSession session{env, stop, held};
    RunScript(session, RunMode::Main, 0, 0);
  });
  std::this_thread::sleep_for(120ms);
  EXPECT_TRUE(TypedTexts().empty());
  env.lists.main.SetLineText(0, "文本:a");  // the fixed line runs at its next read
  ASSERT_TRUE(WaitUntil([this] { return TypedTexts().size() >= 2; }));
  // The run may be at either line, so both are made unknown; whichever it reads next stalls it
  // again.
  env.lists.main.SetLineText(0, "未知:again");
  env.lists.main.SetLineText(1, "未知:again");
  std::this_thread::sleep_for(120ms);
  const auto stopped = Clock::now();
  run.request_stop();
  run.join();
  EXPECT_LT(Clock::now() - stopped, 2s) << "a stop ends the stall at once";
}

TEST_F(RunnerTest, SubScriptRunsItsPassesThenTheCallerGoesOn) {
  WriteScript("子.txt", {"文本:s1", "文本:s2"});
  SetMainScript({"执行子脚本:子.txt|2次", "文本:m"});
  Run(RunMode::Main, 1);
  EXPECT_EQ(TypedTexts(), Lines({"s1", "s2", "s1", "s2", "m"}));
  const auto log = LogMessages();
  // A called script logs its start and end once, not once for each of its passes; the second
  // 执行脚本完成 is the main run's.
  EXPECT_EQ(std::count(log.begin(), log.end(), "执行脚本:子.txt"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "执行子脚本"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "执行脚本完成"), 2);
}

TEST_F(RunnerTest, MissingSubScriptRunsThePreviouslyLoadedOneAgain) {
  WriteScript("子.txt", {"文本:s"});
  SetMainScript({"执行子脚本:子.txt|1次", "执行子脚本:没有.txt|1次"});
  Run(RunMode::Main, 1);
  // The failed call leaves the loaded script in place, so the second s comes from the line that
  // names 没有.txt.
  EXPECT_EQ(TypedTexts(), Lines({"s", "s"}));
}

TEST_F(RunnerTest, ASubScriptNameThatIsAPathIsRefusedLikeAMissingFile) {
  WriteScript("子.txt", {"文本:s"});
  // This file exists, so a path that was followed would show up as the text "outside".
  ASSERT_TRUE(WriteScriptFile(data.Path() / "外面.txt", {"文本:outside"}));
  // ./子.txt would lead to an existing file in the script folder and is still refused: the form of
  // the name decides, not where it leads.
  for (const std::string& name : std::vector<std::string>{"../外面.txt", data.Path().string() + "/外面.txt",
                                                          "sub/子.txt", "..", ".", "..\\外面.txt", "./子.txt"}) {
    SCOPED_TRACE(name);
    desktop->ClearInputs();
    env.log.Close();
    env.log.Open();
    SetMainScript({"执行子脚本:子.txt|1次", "执行子脚本:" + name + "|1次"});
    Run(RunMode::Main, 1);
    EXPECT_EQ(TypedTexts(), Lines({"s", "s"})) << "the sub-script loaded before runs again";
    const auto log = LogMessages();
    EXPECT_EQ(std::count(log.begin(), log.end(), "脚本名不合法:" + name), 1);
  }
}

// Two dots within a longer name are accepted, as in a..b.txt and ..txt; the bare names . and ..
// are not.
TEST(FileName, PlainNamesOnly) {
  for (const char* name : {"打怪.txt", "a..b.txt", "..txt", "物品图片.bmp", " x"})
    EXPECT_TRUE(IsPlainFileName(name)) << name;
  for (const char* name : {"", ".", "..", "/etc/passwd", "a/b", "a\\b", "c:\\x.txt", "../x"})
    EXPECT_FALSE(IsPlainFileName(name)) << name;
  // The explicit length of 3 brings the zero byte into the view; a plain literal would end at a.
  EXPECT_FALSE(IsPlainFileName(std::string_view("a\0b", 3)));
}

TEST_F(RunnerTest, SubScriptsThatCallThemselvesStopNestingAtTheBound) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::vector<std::string>>> files;
    std::string refused;  // the script whose call at the bound is refused
  };
  // In the second case the calls alternate, so odd levels are 甲 and even ones 乙. Another bound
  // could change the refused name, and the 64 in the expected log text would have to follow it.
  const std::vector<Case> cases{
      {"directly", {{"自己.txt", {"文本:x", "执行子脚本:自己.txt|1次"}}}, "自己.txt"},
      {"through another",
       {{"甲.txt", {"文本:x", "执行子脚本:乙.txt|1次"}}, {"乙.txt", {"文本:x", "执行子脚本:甲.txt|1次"}}},
       "甲.txt"},  // level 64 is 乙, whose call of 甲 is refused
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    desktop->ClearInputs();
    env.log.Close();
    env.log.Open();
    for (const auto& [name, lines] : c.files) WriteScript(name, lines);
    SetMainScript({"执行子脚本:" + c.files.front().first + "|1次", "文本:main"});
    Run(RunMode::Main, 1);

    const auto typed = TypedTexts();
    ASSERT_FALSE(typed.empty());
    EXPECT_EQ(typed.back(), "main") << "the main run goes on after the refused call";
    // One x from each of the 64 levels and the main run's own text make 65.
    EXPECT_EQ(typed.size(), static_cast<std::size_t>(kMaxSubScriptDepth) + 1);
    const auto log = LogMessages();
    EXPECT_EQ(std::count(log.begin(), log.end(), "子脚本嵌套超过64层，不再执行:" + c.refused), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "执行脚本完成"), kMaxSubScriptDepth + 1)
        << "every level ends as a run ends";
    EXPECT_EQ(log.back(), "执行脚本完成");
  }
}

TEST_F(RunnerTest, ClearingTheSharedRunFlagEndsNestedAndOuterRunsAtOnce) {
  WriteScript("子.txt", {"延时:60000", "文本:s"});
  SetMainScript({"执行子脚本:子.txt|0次", "文本:m"});
  // Both levels run with 0 passes and Run's stop source is never triggered, so clearing the flag
  // is what has to end them.
  std::jthread run([this] { Run(RunMode::Main, 0); });
  ASSERT_TRUE(WaitUntil([this] { return LastLogMessage() == "延时60000"; }));
  EXPECT_EQ(env.run_flag.Load(), 1) << "the nested run sets the shared flag when it starts";
  const auto cleared = Clock::now();
  env.run_flag.Store(0);
  run.join();
  EXPECT_LT(Clock::now() - cleared, 5s) << "the delay did not wake";
  EXPECT_TRUE(TypedTexts().empty());
  const auto log = LogMessages();
  // A run ended by its stop token writes no end text, so these two lines show that the flag ends a
  // run in the ordinary way.
  EXPECT_EQ(std::count(log.begin(), log.end(), "执行脚本完成"), 2) << "both runs ended by the flag, not killed";
}

}  // namespace
}  // namespace qs::test
