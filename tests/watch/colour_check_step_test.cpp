/*
 * Checks how colour text turns into a number and what a 颜色判断 script line does with the pixel it
 * names. The line is driven in two ways: RunCheck sends a short script through the whole runner
 * and judges it by the texts typed and the log, while Step calls ColourCheckStep directly and
 * reads the jump it returns. Full runs search pixels drawn on the simulated desktop; a mock, put
 * into env before Step is called, pins the search arguments and supplies chosen answers.
 */
#include "watch/colour_check_step.h"

#include <gmock/gmock.h>

#include "core/control_names.h"
#include "runner/runner_fixture.h"
#include "support/mock_automation.h"
#include "watch/colour_text.h"
#include "watch/watch_steps.h"

namespace qs::test {
namespace {

using ::testing::_;
using ::testing::DoubleEq;
using ::testing::Return;

TEST(ColourTextTest, HexDigitsAreReadWithoutChecking) {
  struct Case {
    const char* text;
    long long value;
  };
  // A character that is no hex digit counts as -2 instead of being refused: "1G" gives 1 * 16 - 2
  // = 14, and "0x1" gives 0 * 256 - 2 * 16 + 1 = -31.
  for (const Case& c :
       std::vector<Case>{{"", 0}, {"ff", 255}, {"FF8800", 0xFF8800}, {"G", -2}, {"1G", 14}, {"0x1", -31}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HexTextToNumber(c.text), c.value);
  }
  // The first pair of digits lands in the lowest byte and the last pair in the highest, so
  // "0000FF" becomes 255 * 65536.
  EXPECT_EQ(ColourValue("0000FF"), 16711680);
  EXPECT_EQ(ColourValue("FF8800"), 0xFF + 0x88 * 256);
}

class ColourCheckTest : public RunnerTest {
 protected:
  ColourCheckTest() {
    RegisterWatchSteps(env.steps);
    WriteScript("打怪.txt", {"文本:sub"});
  }
  // Runs the check as line 1 of a three-line script and returns what was typed.
  std::vector<std::string> RunCheck(const std::string& operand) {
    // Tests call this repeatedly on one fixture, so inputs, log and selection are reset first;
    // typed texts or log entries of an earlier case would otherwise be counted in this one.
    desktop->ClearInputs();
    env.log.Close();
    env.log.Open();
    env.lists.main.Select(-1);
    // The typed texts reveal the path taken: a jump to 3 skips "next", falling through types both,
    // and the sub-script puts its "sub" in front.
    SetMainScript({"颜色判断:" + operand, "文本:next", "文本:L3"});
    Run(RunMode::Main, 1);
    return TypedTexts();
  }
  // The run logs one entry before the check's own, hence index 1. A log that is too short makes
  // at() throw, which fails the test.
  std::string CheckLog() const { return LogMessages().at(1); }
  // Executes one colour-check line directly, in a run that goes on.
  StepOutcome Step(const std::string& line) {
    std::stop_source never;
    RunSession session{env, never.get_token(), held};
    env.run_flag.Store(1);  // as the run that executes the line has set it
    return ColourCheckStep(session, ParseScriptLine(line));
  }
};

TEST_F(ColourCheckTest, OutcomesActionsAndTheirLogTexts) {
  using V = std::vector<std::string>;
  const V jumped{"L3"}, went_on{"next", "L3"}, ran_sub{"sub", "next", "L3"};
  struct Case {
    const char* colour_at;  // where the colour is drawn: "exact", "neighbour" or "none"
    const char* rest;       // outcome|action|argument
    V typed;
    std::string log;
  };
  // "3" and "3行" name the same target. An unknown outcome such as 其他 does nothing even on a match,
  // while an unknown action such as 别的 is treated as running the sub-script.
  const std::vector<Case> cases{
      {"exact", "满足|跳转到|3", jumped, "脚本颜色判断，符合条件脚本跳到3"},
      {"exact", "满足|跳转到|3行", jumped, "脚本颜色判断，符合条件脚本跳到3行"},
      {"exact", "满足|执行子脚本|打怪.txt", ran_sub, "脚本颜色判断，执行子脚本_打怪.txt"},
      {"neighbour", "满足|跳转到|3", went_on, "脚本颜色判断，不符合条件脚本继续向下执行"},
      {"none", "满足|执行子脚本|打怪.txt", went_on, "脚本颜色判断，不符合条件脚本继续向下执行"},
      {"none", "不满足|跳转到|3", jumped, "脚本颜色判断，不符合条件脚本跳到3"},
      {"neighbour", "不满足|跳转到|3", jumped, "脚本颜色判断，不符合条件脚本跳到3"},
      {"neighbour", "不满足|执行子脚本|打怪.txt", ran_sub, "脚本颜色判断，不符合条件执行子脚本_打怪.txt"},
      {"exact", "不满足|跳转到|3", went_on, "脚本颜色判断，符合条件脚本继续向下执行"},
      {"exact", "其他|跳转到|3", went_on, "脚本颜色判断，符合条件脚本继续向下执行"},
      {"exact", "满足|别的|打怪.txt", ran_sub, "脚本颜色判断，执行子脚本_打怪.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.colour_at) + " " + c.rest);
    desktop->FillRect(window, 0, 0, 800, 600, 0xFFFFFF);
    if (std::string(c.colour_at) == "exact") desktop->SetPixel(window, 120, 85, 0xFF8800);
    if (std::string(c.colour_at) == "neighbour") desktop->SetPixel(window, 121, 85, 0xFF8800);
    EXPECT_EQ(RunCheck(std::string("120,85|FF8800|") + c.rest), c.typed);
    EXPECT_EQ(CheckLog(), c.log);
  }
}

TEST_F(ColourCheckTest, ALineThatLacksFieldsDoesNothingButSaySo) {
  // In turn: the fifth field is missing, the point has no comma, and the operand is empty. The log
  // repeats the operand unchanged.
  for (const char* operand : {"120,85|FF8800|满足|跳转到", "12085|FF8800|满足|跳转到|3", ""}) {
    SCOPED_TRACE(operand);
    EXPECT_EQ(RunCheck(operand), (std::vector<std::string>{"next", "L3"}));
    EXPECT_EQ(CheckLog(), std::string("颜色判断格式错误:") + operand);
  }
}

TEST_F(ColourCheckTest, ProbesTheThreeByThreeSquareWithTheBoxSimilarity) {
  auto mock = std::make_shared<testing::NiceMock<MockAutomation>>();
  env.automation.Set(mock);
  struct Case {
    const char* box;
    double sent;
  };
  // An empty similarity box means 1.0, and text after a leading number is ignored. The point
  // 120,85 is searched as the square 119,84 to 121,86.
  for (const Case& c : std::vector<Case>{{"0.8", 0.8}, {"", 1.0}, {"0.95abc", 0.95}}) {
    SCOPED_TRACE(c.box);
    controls.SetText(control::编辑框_找色相似度, c.box);
    EXPECT_CALL(*mock, FindColorE(119, 84, 121, 86, "FF8800", DoubleEq(c.sent), 4)).WillOnce(Return("120|85"));
    EXPECT_EQ(Step("颜色判断:120,85|FF8800|满足|跳转到|7").jump, 7);
    // Verifying inside the loop reports a missed call under this case's trace and removes the
    // expectation before the next one is set.
    testing::Mock::VerifyAndClearExpectations(mock.get());
  }
}

TEST_F(ColourCheckTest, PointsAtTheEdgeOfTheCoordinateRangeProbeWithoutOverflow) {
  auto mock = std::make_shared<testing::NiceMock<MockAutomation>>();
  env.automation.Set(mock);
  // The point is clamped first, to 32767,-32768, and the square's corners after it: the right edge
  // stays at 32767 instead of 32768, the top at -32768. The answer is compared with the clamped
  // point.
  EXPECT_CALL(*mock, FindColorE(32766, -32768, 32767, -32767, "FF8800", _, 4)).WillOnce(Return("32767|-32768"));
  EXPECT_EQ(Step("颜色判断:2147483647,-2147483648|FF8800|满足|跳转到|7").jump, 7);
}

// Only the answer "found exactly at the point" matches: the not-found answer "-1|-1" is never a
// match, not even for a check at (-1, -1), and an answer that is not two integers is not found.
TEST_F(ColourCheckTest, OnlyAnAnswerAtThePointItselfMatches) {
  auto mock = std::make_shared<testing::NiceMock<MockAutomation>>();
  env.automation.Set(mock);
  struct Case {
    const char* point;
    const char* answer;
    bool matched;
  };
  // Most malformed answers are paired with the point 0,0, because a parser that read bad or empty
  // text as 0 would then report a false match. A single -1 coordinate is still a valid place.
  const std::vector<Case> cases{
      {"120,85", "120|85", true}, {"120,85", "121|85", false}, {"120,85", "-1|-1", false}, {"-1,-1", "-1|-1", false},
      {"0,0", "", false},         {"0,0", "abc|def", false},   {"0,0", "0|", false},       {"0,0", "|0", false},
      {"0,0", "0|0|0", false},    {"0,0", " 0|0", false},      {"0,0", "0|0", true},       {"-1,0", "-1|0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.point) + " answered " + c.answer);
    ON_CALL(*mock, FindColorE(_, _, _, _, _, _, _)).WillByDefault(Return(c.answer));
    const auto line = [&](const char* outcome) {
      return std::string("颜色判断:") + c.point + "|FF8800|" + outcome + "|跳转到|5";
    };
    // The same answer is put to both outcomes, so exactly one of the two lines has to jump.
    EXPECT_EQ(Step(line("满足")).jump, c.matched ? std::optional<int>(5) : std::nullopt);
    EXPECT_EQ(Step(line("不满足")).jump, c.matched ? std::nullopt : std::optional<int>(5));
  }
}

// The 3 x 3 square centred on a point in the window's last column reaches one pixel past the
// window; its centre must stay on the point.
TEST_F(ColourCheckTest, APointInTheLastColumnMatchesOnTheDesktop) {
  const WindowHandle small = desktop->AddWindow("小", {1000, 100, 400, 300});  // clear of the fixture's window
  auto plugin = desktop->CreateAutomation();
  plugin->BindWindow(small, "normal", "normal", "normal", 0);
  env.MarkBound(plugin, small);
  // All pixels have the colour, so a match depends on the search answering with the centre and not
  // with one of its equally coloured neighbours. Columns run from 0 to 399; around 399 the square
  // covers 398 to 400.
  desktop->FillRect(small, 0, 0, 400, 300, 0xF0F0F0);
  controls.SetText(control::编辑框_找色相似度, "1.0");
  EXPECT_EQ(RunCheck("398,150|F0F0F0|满足|跳转到|3"), (std::vector<std::string>{"L3"})) << "one column in";
  EXPECT_EQ(RunCheck("399,150|F0F0F0|满足|跳转到|3"), (std::vector<std::string>{"L3"}));
  EXPECT_EQ(CheckLog(), "脚本颜色判断，符合条件脚本跳到3");
}

}  // namespace
}  // namespace qs::test
