// What the colour-check and find-picture steps share: the sub-scripts they start and how they
// end when their run is stopped. Run on the simulated desktop, whose bound window is white.
#include <gmock/gmock.h>

#include <algorithm>

#include "core/interruption.h"
#include "runner/runner_fixture.h"
#include "runner/sub_script.h"
#include "support/mock_automation.h"
#include "watch/watch_steps.h"

namespace qs::test {
namespace {

class BranchStepTest : public RunnerTest {
 protected:
  BranchStepTest() { RegisterWatchSteps(env.steps); }
};

TEST_F(BranchStepTest, SubScriptsTheyStartStopNestingAtTheBound) {
  struct Case {
    const char* name;
    std::string line;  // runs 自己.txt when its condition holds, which it always does here
  };
  const std::vector<Case> cases{
      {"colour check", "颜色判断:10,10|FFFFFF|满足|执行子脚本|自己.txt"},
      {"find picture", "寻找图片:(没有.bmp)|0,0,800,600|0.9|没找到|执行子脚本|自己.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    desktop->ClearInputs();
    env.log.Close();
    env.log.Open();
    WriteScript("自己.txt", {"文本:x", c.line});
    SetMainScript({c.line, "文本:main"});
    Run(RunMode::Main, 1);

    const auto typed = TypedTexts();
    EXPECT_EQ(typed.size(), static_cast<std::size_t>(kMaxSubScriptDepth) + 1);
    EXPECT_EQ(typed.back(), "main");
    const auto log = LogMessages();
    EXPECT_EQ(std::count(log.begin(), log.end(), "子脚本嵌套超过64层，不再执行:自己.txt"), 1);
    EXPECT_EQ(log.back(), "执行脚本完成");
  }
}

}  // namespace
}  // namespace qs::test

namespace qs::test {
namespace {

using ::testing::_;
using ::testing::Invoke;

// A stop that arrives while the automation object searches: the searches see it through the
// run's interruption scope, and the step acts on nothing it found (no outcome logged, no jump,
// no sub-script); the run then ends as a stopped or flag-cleared run does.
TEST_F(BranchStepTest, AStopDuringTheSearchActsOnNothing) {
  WriteScript("打怪.txt", {"文本:sub"});
  struct Case {
    const char* name;
    std::string line;  // its condition holds whenever the search answers
    bool by_flag;      // the run flag is cleared instead of the session being stopped
  };
  const std::vector<Case> cases{
      {"colour check, stop", "颜色判断:120,85|FF8800|满足|跳转到|3", false},
      {"colour check, flag", "颜色判断:120,85|FF8800|满足|执行子脚本|打怪.txt", true},
      {"find picture, stop", "寻找图片:(a.bmp)|0,0,800,600|0.9|找到|执行子脚本|打怪.txt", false},
      {"find picture, flag", "寻找图片:(a.bmp)|0,0,800,600|0.9|找到|跳转到|3行", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto mock = std::make_shared<testing::NiceMock<MockAutomation>>();
    env.automation.Set(mock);
    env.log.Close();
    env.log.Open();
    desktop->ClearInputs();
    std::stop_source stop;
    bool seen_by_search = false;
    auto interrupt = [&] {
      c.by_flag ? env.run_flag.Store(0) : static_cast<void>(stop.request_stop());
      seen_by_search = InterruptionRequested();
    };
    ON_CALL(*mock, FindColorE(_, _, _, _, _, _, _)).WillByDefault(Invoke([&](auto...) {
      interrupt();
      return std::string("120|85");
    }));
    ON_CALL(*mock, FindPicture(_, _, _, _, _, _, _, _)).WillByDefault(Invoke([&](auto...) {
      interrupt();
      return std::optional<FoundPicture>(FoundPicture{0, 10, 10});
    }));
    EXPECT_CALL(*mock, SendString(_, _)).Times(0);
    EXPECT_CALL(*mock, Capture(_, _, _, _, _)).Times(0);
    SetMainScript({c.line, "文本:next", "文本:L3"});
    RunSession session{env, stop.get_token(), held};
    RunScript(session, RunMode::Main, 1, 0);

    EXPECT_TRUE(seen_by_search) << "the search saw the stop";
    EXPECT_FALSE(InterruptionRequested()) << "the scope ends with the run";
    const auto log = LogMessages();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "执行主脚本");
    const std::size_t end_lines = c.by_flag ? 1 : 0;  // a cleared flag ends the run with its end line
    EXPECT_EQ(log.size(), 1 + end_lines) << "nothing logged about the outcome: " << log.back();
    EXPECT_EQ(env.lists.main.SelectedRow(), 0) << "no jump, no next line";
    testing::Mock::VerifyAndClearExpectations(mock.get());
  }
}

}  // namespace
}  // namespace qs::test
