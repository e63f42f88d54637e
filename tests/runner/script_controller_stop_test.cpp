#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/control_names.h"
#include "runner/runner_fixture.h"
#include "runner/wait_until.h"
#include "support/door.h"
#include "support/mock_automation.h"

namespace qs::test {
namespace {

using ::testing::_;
using ::testing::NiceMock;
using Calls = std::vector<std::string>;

// The runner over an automation object whose text calls hang at a door, as a slow search or a
// window system that does not answer would: a stop must come back while the call is still stuck.
class StuckRunTest : public RunnerTest {
 protected:
  StuckRunTest() {
    auto record = [this](std::string call) {
      std::lock_guard lock(calls_mutex_);
      calls_.push_back(std::move(call));
      return 1;
    };
    ON_CALL(*mock, KeyDown(_)).WillByDefault([record](int code) { return record("down " + std::to_string(code)); });
    ON_CALL(*mock, KeyUp(_)).WillByDefault([record](int code) { return record("up " + std::to_string(code)); });
    auto stuck_text = [this, record](WindowHandle, const std::string& text) {
      record("text " + text);
      door.PassThrough();
      return 1;
    };
    ON_CALL(*mock, SendString(_, _)).WillByDefault(stuck_text);
    ON_CALL(*mock, SendString2(_, _)).WillByDefault(stuck_text);
    env.automation.Set(mock);
  }
  ~StuckRunTest() override { door.Open(); }  // a failed test must not leave a run hanging

  // Starts the main script: it holds Ctrl, then hangs in its text call.
  void StartMain(const char* passes) {
    SetMainScript({"键盘:Ctrl|按住", "文本:x"});
    controls.SetChecked(control::单选框_循环次, true);
    controls.SetText(control::编辑框_循环次, passes);
    controller.StartStopScript();
  }
  Calls RecordedCalls() {
    std::lock_guard lock(calls_mutex_);
    return calls_;
  }
  std::string Caption() const { return controls.Text(control::按钮_脚本开始停止); }

  Door door;
  std::shared_ptr<NiceMock<MockAutomation>> mock = std::make_shared<NiceMock<MockAutomation>>();
  ScriptController controller{env};

 private:
  std::mutex calls_mutex_;
  Calls calls_;
};

struct StopCase {
  const char* name;
  bool single_step;
  void (*stop)(ScriptController&);
  const char* status_after;  // nullptr: the stop leaves the status line alone
};

class StopCallTest : public StuckRunTest, public ::testing::WithParamInterface<StopCase> {};

// Every way of stopping returns while the run is still inside its automation call; the run then
// ends by itself once the call returns, releases the key it held and writes nothing over the
// stop's texts.
TEST_P(StopCallTest, ReturnsWhileTheRunIsInsideACallAndTheRunStillEndsAndReleases) {
  const StopCase& c = GetParam();
  if (c.single_step) {
    env.lists.editor.SetLines({"键盘:Ctrl|按住", "文本:x"});
    controller.SingleStep();  // holds Ctrl and ends
    ASSERT_TRUE(WaitUntil([this] { return env.lists.editor.SelectedRow() == 1; }));
    controller.SingleStep();  // hangs in the text call
  } else {
    StartMain("1");
  }
  ASSERT_TRUE(door.Waits());

  c.stop(controller);
  EXPECT_EQ(door.Waiting(), 1) << "the stop waited for the call to return";
  EXPECT_EQ(RecordedCalls(), (Calls{"down 17", "text x"})) << "nothing is released while the run is in its call";
  if (c.status_after != nullptr) {
    EXPECT_EQ(Status(), c.status_after);
  }

  door.Open();
  ASSERT_TRUE(WaitUntil([this] { return RecordedCalls().size() == 3; }));
  EXPECT_EQ(RecordedCalls().back(), "up 17");
  controller.Shutdown();
  if (c.status_after != nullptr) {
    EXPECT_EQ(Status(), c.status_after) << "the stopped run wrote its end texts";
  }
  EXPECT_EQ(LastLogMessage(), "向窗口发送文本-x") << "the stopped run logged more";
}

const StopCase kStopCases[] = {
    {"StopScript", false, [](ScriptController& c) { c.StopScript(); }, "  脚本已停止"},
    {"StartStopToggle", false, [](ScriptController& c) { c.StartStopScript(); }, "  脚本已停止"},
    {"LoopCountClick", false, [](ScriptController& c) { c.LoopCountClicked(); }, "  脚本已停止"},
    {"LoopSecondsClick", false, [](ScriptController& c) { c.LoopSecondsClicked(); }, "  脚本已停止"},
    {"StopSingleStep", true, [](ScriptController& c) { c.StopSingleStep(); }, nullptr},
};
INSTANTIATE_TEST_SUITE_P(EveryStop, StopCallTest, ::testing::ValuesIn(kStopCases),
                         [](const ::testing::TestParamInfo<StopCase>& param) { return param.param.name; });

// A start pressed while the stopped run is still in its last call is taken at once (the button
// shows the stop caption), and its run begins only after the old one ended and released what it
// held: the two runs never overlap.
TEST_F(StuckRunTest, AStartWhileTheStoppedRunIsEndingRunsAfterIt) {
  StartMain("1");
  ASSERT_TRUE(door.Waits());
  controller.StartStopScript();  // stop
  controller.StartStopScript();  // start again at once
  EXPECT_EQ(Caption(), "停止脚本(Shift+F10)");
  EXPECT_TRUE(controller.MainRunActive());
  EXPECT_EQ(door.Waiting(), 1);
  EXPECT_EQ(RecordedCalls(), (Calls{"down 17", "text x"})) << "the new run began beside the old one";

  door.Open();
  controller.WaitForMainRun();
  // The new run ends by its pass limit and keeps Ctrl held, as the script says.
  EXPECT_EQ(RecordedCalls(), (Calls{"down 17", "text x", "up 17", "down 17", "text x"}));
  EXPECT_EQ(Caption(), "执行脚本(Shift+F10)");
  EXPECT_EQ(Status(), "  脚本结束");
}

TEST_F(StuckRunTest, AStartQueuedBehindAnEndingRunAndStoppedAgainNeverRuns) {
  StartMain("1");
  ASSERT_TRUE(door.Waits());
  controller.StartStopScript();  // stop
  controller.StartStopScript();  // start
  controller.StartStopScript();  // stop again before the old run has ended
  door.Open();
  controller.WaitForMainRun();
  EXPECT_EQ(RecordedCalls(), (Calls{"down 17", "text x", "up 17"}));
  EXPECT_EQ(Caption(), "执行脚本(Shift+F10)");
  EXPECT_EQ(Status(), "  脚本已停止");
}

// Shutdown is where threads are waited for: it returns only after the runs stuck in their calls
// have ended.
TEST_F(StuckRunTest, ShutdownWaitsForEveryRunsThread) {
  StartMain("0");
  env.lists.editor.SetLines({"文本:y"});
  controller.SingleStep();
  ASSERT_TRUE(door.Waits(2));
  std::thread opener([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    door.Open();
  });
  controller.Shutdown();
  EXPECT_EQ(door.Waiting(), 0) << "Shutdown returned before the runs' threads ended";
  EXPECT_GE(door.Passed(), 2);
  EXPECT_EQ(RecordedCalls().back(), "up 17");
  opener.join();
}

}  // namespace
}  // namespace qs::test
