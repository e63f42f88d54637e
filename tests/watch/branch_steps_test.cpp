// What the colour-check and find-picture steps share: the sub-scripts they start and how they
// end when their run is stopped. Run on the simulated desktop, whose bound window is white.
#include <algorithm>

#include "runner/runner_fixture.h"
#include "runner/sub_script.h"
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
