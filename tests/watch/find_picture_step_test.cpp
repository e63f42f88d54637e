/*
 * Checks the 寻找图片 script line from parsing to its effect. Most tests hand the operand to
 * FindPictureStep through Step and let a mock decide whether the picture is found, which pins the
 * search arguments, the jump, the mouse point and the log. The last fixture leaves the simulated
 * desktop's own search in place and runs a whole script against a picture file and drawn pixels.
 * The found-area preview depends on shared state in env: it is captured only while the debug log
 * is open.
 */
#include "watch/find_picture_step.h"

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>

#include "core/bmp_file.h"
#include "core/control_names.h"
#include "runner/runner_fixture.h"
#include "support/mock_automation.h"
#include "watch/watch_steps.h"

namespace qs::test {
namespace {

using ::testing::_;
using ::testing::DoubleEq;
using ::testing::InSequence;
using ::testing::Invoke;
using ::testing::Return;
using Clock = std::chrono::steady_clock;

class FindPictureTest : public RunnerTest {
 protected:
  FindPictureTest() {
    RegisterWatchSteps(env.steps);
    env.automation.Set(mock);
    // Unless a test says otherwise, the picture is not found.
    ON_CALL(*mock, FindPicture(_, _, _, _, _, _, _, _)).WillByDefault(Return(std::nullopt));
  }
  StepOutcome Step(const std::string& operand) {
    std::stop_source never;
    RunSession session{env, never.get_token(), held};
    env.run_flag.Store(1);  // as the run that executes the line has set it
    return FindPictureStep(session, ParseScriptLine("寻找图片:" + operand));
  }
  // This initialiser runs before the constructor's body, which already hands the mock to env.
  std::shared_ptr<testing::NiceMock<MockAutomation>> mock = std::make_shared<testing::NiceMock<MockAutomation>>();
};

TEST_F(FindPictureTest, CallsInOrderWithTheWrapperDefaultsAndJumpsWhenEitherPictureIsFound) {
  {
    // The folder and the file pattern have to be set before the search that uses them.
    InSequence in_order;
    EXPECT_CALL(*mock, SetPath((data.Path() / "图片").string() + "/"));
    EXPECT_CALL(*mock, MatchPicName("*.bmp"));
    // An area of 0,0,0,0 becomes 0,0,2000,2000 and a similarity of 0 becomes 0.7. The "|" inside
    // the parentheses separates pictures, not fields, and the answer's index counts from 0, so 1
    // is b.bmp.
    EXPECT_CALL(*mock, FindPicture(0, 0, 2000, 2000, "a.bmp|b.bmp", "202020", DoubleEq(0.7), 0))
        .WillOnce(Return(FoundPicture{1, 100, 50}));
  }
  EXPECT_EQ(Step("(a.bmp|b.bmp)|0,0,0,0|0|找到|跳转到|12行").jump, 12);
  EXPECT_EQ(LogMessages(), (std::vector<std::string>{"返回坐标信息是:1|100|50", "图片找到，符合条件脚本跳到12行"}));
}

TEST_F(FindPictureTest, OutcomesAndTheirLogTexts) {
  WriteScript("打怪.txt", {"文本:sub"});
  struct Case {
    const char* rest;  // outcome|action|argument
    bool found;
    std::optional<int> jump;
    std::vector<std::string> log;
    bool runs_sub;
  };
  // Only a found picture followed by a jump logs the coordinates first. An unknown action such as
  // 飞走 does nothing and is logged like an unmet condition.
  const std::vector<Case> cases{
      {"找到|跳转到|1行", true, 1, {"返回坐标信息是:0|100|50", "图片找到，符合条件脚本跳到1行"}, false},
      {"找到|执行子脚本|打怪.txt", true, {}, {"图片找到，符合条件执行子脚本_打怪.txt"}, true},
      {"没找到|跳转到|4行", false, 4, {"图片没找到，符合条件脚本跳到4行"}, false},
      {"没找到|执行子脚本|打怪.txt", false, {}, {"图片没找到，符合条件执行子脚本_打怪.txt"}, true},
      {"找到|跳转到|4行", false, {}, {"找图条件不满足,无触发条件!"}, false},
      {"没找到|跳转到|4行", true, {}, {"找图条件不满足,无触发条件!"}, false},
      {"找到|飞走|4行", true, {}, {"找图条件不满足,无触发条件!"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rest);
    env.log.Close();
    env.log.Open();
    EXPECT_CALL(*mock, FindPicture(_, _, _, _, _, _, _, _))
        .WillOnce(Return(c.found ? std::optional(FoundPicture{0, 100, 50}) : std::nullopt));
    EXPECT_CALL(*mock, SendString(_, "sub")).Times(c.runs_sub ? 1 : 0);
    const StepOutcome outcome = Step(std::string("(x.bmp)|0,0,800,600|0.9|") + c.rest);
    // The line reports itself as branching even when it neither jumps nor runs a sub-script.
    EXPECT_TRUE(outcome.branching);
    EXPECT_EQ(outcome.jump, c.jump);
    auto log = LogMessages();
    if (c.runs_sub) log.resize(1);  // then the sub-script's own lines follow
    EXPECT_EQ(log, c.log);
    testing::Mock::VerifyAndClearExpectations(mock.get());
  }
}

TEST_F(FindPictureTest, MouseActionMovesToTheFoundPlacePlusTheOffsetWaitsThenClicks) {
  struct Case {
    const char* operand;
    std::optional<FoundPicture> found;
    int x, y;
  };
  // The offset is added to the found place: 100 + 10 and 50 + 10 give 110,60. A picture that was
  // not found counts as -1,-1, so the same offset leads to 9,9.
  const std::vector<Case> cases{
      {"(a.bmp)|0,0,800,600|0.9|找到|鼠标操作|左键单击(偏移10,10)", FoundPicture{0, 100, 50}, 110, 60},
      {"(a.bmp)|0,0,800,600|0.9|没找到|鼠标操作|左键单击(偏移10,10)", std::nullopt, 9, 9},
      // Huge offsets and found places are clamped to the coordinate range, never overflowed.
      {"(a.bmp)|0,0,800,600|0.9|找到|鼠标操作|左键单击(偏移2147483647,-2147483648)", FoundPicture{0, 100, 50}, 32767,
       -32768},
      {"(a.bmp)|0,0,800,600|0.9|没找到|鼠标操作|左键单击(偏移-2147483648,99999999999)", std::nullopt, -32768, 32767},
      {"(a.bmp)|0,0,800,600|0.9|找到|鼠标操作|左键单击(偏移10,10)", FoundPicture{0, 2147483647, 5}, 32767, 15},
  };
  // A sent-event mouse mode, which reaches every point: the foreground modes refuse the points
  // off the screen among these (the input steps' tests show that).
  controls.SetSelectedIndex(control::组合框_鼠标模式, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operand);
    Clock::time_point moved, clicked;
    {
      InSequence in_order;
      EXPECT_CALL(*mock, FindPicture(_, _, _, _, _, _, _, _)).WillOnce(Return(c.found));
      EXPECT_CALL(*mock, MoveTo(c.x, c.y)).WillOnce(Invoke([&](int, int) {
        moved = Clock::now();
        return 1;
      }));
      EXPECT_CALL(*mock, LeftClick()).WillOnce(Invoke([&] {
        clicked = Clock::now();
        return 1;
      }));
    }
    Step(c.operand);
    // The step has to pause for at least 200 ms between moving the pointer and clicking.
    EXPECT_GE(clicked - moved, std::chrono::milliseconds(200));
    testing::Mock::VerifyAndClearExpectations(mock.get());
  }
}

TEST_F(FindPictureTest, TheDebugWindowShowsTheFoundAreaFromATemporaryFile) {
  std::string captured_to;
  EXPECT_CALL(*mock, FindPicture(_, _, _, _, _, _, _, _)).WillRepeatedly(Return(std::nullopt));
  // gMock tries the newest expectation first. This one answers the first search with a find and
  // then retires, so later searches fall back to the one above and find nothing.
  EXPECT_CALL(*mock, FindPicture(_, _, _, _, _, _, _, _))
      .WillOnce(Return(FoundPicture{0, 100, 50}))
      .RetiresOnSaturation();
  // Both corners belong to the area, so 100 to 160 and 50 to 110 make the 61 x 61 image written
  // below.
  EXPECT_CALL(*mock, Capture(100, 50, 160, 110, _)).WillOnce(Invoke([&](int, int, int, int, const std::string& file) {
    captured_to = file;
    return WriteBmpFile(file, Image(61, 61, 0x123456)) ? 1 : 0;
  }));
  Step("(a.bmp)|0,0,800,600|0.9|找到|跳转到|2行");
  ASSERT_TRUE(env.found_picture.Picture());
  EXPECT_EQ(env.found_picture.Picture()->At(30, 30), 0x123456u);
  EXPECT_FALSE(std::filesystem::exists(captured_to)) << "the temporary file is removed after use";
  EXPECT_NE(captured_to.find("qingsuo-found-"), std::string::npos);

  // Not found clears the box; with the window closed nothing is captured at all.
  Step("(a.bmp)|0,0,800,600|0.9|找到|跳转到|2行");
  EXPECT_FALSE(env.found_picture.Picture());
  env.log.Close();
  EXPECT_CALL(*mock, FindPicture(_, _, _, _, _, _, _, _)).WillOnce(Return(FoundPicture{0, 100, 50}));
  EXPECT_CALL(*mock, Capture(_, _, _, _, _)).Times(0);
  Step("(a.bmp)|0,0,800,600|0.9|找到|跳转到|2行");
}

TEST_F(FindPictureTest, ALineThatLacksFieldsDoesNothingButSaySo) {
  // A line with too few fields must be turned down before any search is made.
  EXPECT_CALL(*mock, FindPicture(_, _, _, _, _, _, _, _)).Times(0);
  EXPECT_FALSE(Step("(a.bmp)|0,0,800,600|0.9").jump);
  EXPECT_EQ(LogMessages(), std::vector<std::string>{"寻找图片格式错误:(a.bmp)|0,0,800,600|0.9"});
}

}  // namespace
}  // namespace qs::test

namespace qs::test {
namespace {

// The whole way through the simulated desktop's real search: a picture file in the pictures
// folder, the same pixels drawn into the bound window, and the run branching on them.
class FindPictureOnTheDesktopTest : public RunnerTest {
 protected:
  // No mock is installed, so the search runs on the pixels of the simulated window.
  FindPictureOnTheDesktopTest() { RegisterWatchSteps(env.steps); }
};

TEST_F(FindPictureOnTheDesktopTest, BranchesOnWhatTheWindowShows) {
  // No two pixels of this picture share a colour, so an exact search can only match it at the
  // place where it is drawn.
  Image picture(8, 6);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x)
      picture.At(x, y) = static_cast<std::uint32_t>(0x102030 + x * 0x0F0301 + y * 0x010B07);
  }
  std::filesystem::create_directories(env.PictureFolder());
  ASSERT_TRUE(WriteBmpFile(env.PictureFolder() / "物品.bmp", picture));
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) desktop->SetPixel(window, 100 + x, 50 + y, picture.At(x, y));
  }
  // The first picture has no file in the folder. It is passed over but keeps its place in the
  // list, so the second one is reported with index 1.
  SetMainScript({"寻找图片:(没有.bmp|物品.bmp)|0,0,800,600|1.0|找到|跳转到|3行", "文本:miss", "文本:hit"});
  Run(RunMode::Main, 1);
  EXPECT_EQ(TypedTexts(), std::vector<std::string>{"hit"});
  EXPECT_EQ(LogMessages().at(1), "返回坐标信息是:1|100|50");
  ASSERT_TRUE(env.found_picture.Picture()) << "the debug window shows the found area";
  EXPECT_EQ(env.found_picture.Picture()->At(0, 0), picture.At(0, 0));

  desktop->FillRect(window, 100, 50, 8, 6, 0xFFFFFF);  // gone: the run goes on line by line
  desktop->ClearInputs();
  env.lists.main.Select(0);
  Run(RunMode::Main, 1);
  // With nothing found the run passes through its second line to the third, so both texts are
  // typed.
  EXPECT_EQ(TypedTexts(), (std::vector<std::string>{"miss", "hit"}));
}

}  // namespace
}  // namespace qs::test
