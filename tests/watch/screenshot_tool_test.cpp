// The screenshot tool without its window: making a transparent picture on the worker, and
// saving pictures only as names inside the pictures folder, never reporting a save it did not make.
#include "watch/screenshot_tool.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "core/bmp_file.h"
#include "core/control_names.h"
#include "core/file_io.h"
#include "core/window_tables.h"
#include "runner/runner_fixture.h"
#include "support/temp_dir.h"

namespace qs::test {
namespace {

namespace fs = std::filesystem;

// The order of the members matters. The tool is built from controls, messages and folder, and its
// question callback uses asked and answer, so it is declared last: they exist before it and are
// destroyed after it.
class ScreenshotToolTest : public ::testing::Test {
 protected:
  // A 60 x 40 capture of grey with one red pixel at (5, 6) and one blue pixel at (7, 8).
  void Capture() {
    Image picture(60, 40, 0x808080);
    picture.At(5, 6) = 0xFF0000;
    picture.At(7, 8) = 0x0000FF;
    // At 60 x 40 the picture fits the 100 x 100 frame.
    tool.SetCapture(CapturedPicture::InFrame(picture, 100, 100));
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& shown : messages.shown) texts.push_back(shown.text);
    return texts;
  }
  // Waits for the worker first, as the board could otherwise be read half drawn. With no board yet
  // the answer is an empty Image.
  Image Board() {
    tool.WaitForMaker();
    return tool.TransparentBoard().Picture().value_or(Image());
  }

  TempDir data;
  // Only a path: nothing creates the folder here. Tests that put files in it create it themselves,
  // and the others can see whether the tool did.
  fs::path folder = data / "图片";
  ControlModel controls{ScreenshotToolSpec().id, ScreenshotToolSpec().controls};
  RecordingMessages messages;
  std::vector<std::string> asked;
  // The reply to the tool's next question; a test changes it between saves.
  bool answer = true;
  ScreenshotTool tool{controls, messages,
                      [this](const std::string& text, const std::string&) {
                        asked.push_back(text);
                        return answer;
                      },
                      folder};
};

// The three messages come in the order of the calls. A name is filled in before the last one, so a
// missing name cannot be why the transparent picture is refused.
TEST_F(ScreenshotToolTest, NothingHappensBeforeACapture) {
  tool.ClickOnCapture(1, 1);
  tool.SavePicture();
  controls.SetText(control::编辑框_图片名称, "a");
  tool.SaveTransparentPicture();
  EXPECT_EQ(Texts(), (std::vector<std::string>{ScreenshotTool::kNoCapture, ScreenshotTool::kNoCapture,
                                               ScreenshotTool::kNoTransparentPicture}));
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_TRUE(controls.Visible(control::透明标签_透明图片提示));
}

// Of 300 x 50 pixels the 100 x 100 frame shows 98 x 50: the width is cut, the height fits, and the
// kept picture still has all 300 columns.
TEST_F(ScreenshotToolTest, ACaptureLargerThanTheFrameIsShownCutButKeptWhole) {
  tool.SetCapture(CapturedPicture::InFrame(Image(300, 50, 0x111111), 100, 100));
  EXPECT_EQ(tool.Capture().picture.width, 300);
  EXPECT_EQ(tool.CaptureView().Picture()->width, 98);
  EXPECT_EQ(tool.CaptureView().Picture()->height, 50);
}

// The board is 3 larger than the capture each way and shifted by one pixel, so the red pixel at
// (5, 6) is looked for at (6, 7) and the blue one at (8, 9).
TEST_F(ScreenshotToolTest, ClicksKeepTheClickedColoursAndTickingSeveralAddsThem) {
  Capture();
  controls.SetChecked(control::单选框2, true);  // black
  tool.ClickOnCapture(5, 6);
  Image board = Board();
  EXPECT_FALSE(controls.Visible(control::透明标签_透明图片提示));
  EXPECT_EQ(board.width, 63);
  EXPECT_EQ(board.height, 43);
  EXPECT_EQ(board.At(6, 7), 0xFF0000u);
  EXPECT_EQ(board.At(8, 9), 0x000000u);
  EXPECT_EQ(board.At(30, 30), 0x000000u) << "grey is not red";
  EXPECT_EQ(controls.Text(control::标签_制作透明图片进度), "已完成:100%");

  controls.SetChecked(control::选择框_多色, true);
  tool.ClickOnCapture(7, 8);
  board = Board();
  EXPECT_EQ(board.At(6, 7), 0xFF0000u) << "kept under several colours";
  EXPECT_EQ(board.At(8, 9), 0x0000FFu);

  controls.SetChecked(control::选择框_多色, false);
  controls.SetChecked(control::单选框3, true);  // blue background, only for the next clear
  // The clicked blue equals the new background, so (8, 9) would prove nothing. The checks look at
  // (6, 7), where the red must be gone, and at the margin.
  tool.ClickOnCapture(7, 8);
  board = Board();
  EXPECT_EQ(board.At(6, 7), 0x0000FFu) << "a fresh board of the new background";
  EXPECT_EQ(board.At(0, 0), 0x0000FFu);
}

// The folder does not exist when the first save is made, so the tool has to create it.
TEST_F(ScreenshotToolTest, SavedPicturesAreTheCaptureAndTheBoard) {
  Capture();
  controls.SetText(control::编辑框_图片名称, "血条");
  tool.SavePicture();
  const auto saved = ReadBmpFile(folder / "血条.bmp");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->pixels, tool.Capture().picture.pixels);

  tool.ClickOnCapture(5, 6);
  // The board must be finished before it is saved, or the file could differ from the one compared
  // below.
  tool.WaitForMaker();
  controls.SetText(control::编辑框_图片名称, "透明");
  tool.SaveTransparentPicture();
  const auto transparent = ReadBmpFile(folder / "透明.bmp");
  ASSERT_TRUE(transparent);
  EXPECT_EQ(transparent->pixels, Board().pixels);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"血条.bmp 图片文件已经成功保存在图片文件夹里",
                                               "透明.bmp 透明图片文件已经成功保存在图片文件夹里"}));
}

TEST_F(ScreenshotToolTest, ANameIsANameInsideThePicturesFolderNeverAPath) {
  Capture();
  fs::create_directories(folder);
  // Parent and absolute paths, both kinds of slash, the two dot names, and the control characters
  // tab and DEL.
  for (const std::string& name :
       std::vector<std::string>{"../x", "/tmp/x", "a/b", "a\\b", "..", ".", "a\tb", "a\x7f"}) {
    messages.shown.clear();
    controls.SetText(control::编辑框_图片名称, name);
    tool.SavePicture();
    EXPECT_EQ(Texts(), (std::vector<std::string>{ScreenshotTool::kBadName})) << name;
  }
  EXPECT_TRUE(fs::is_empty(folder));
  // Where two of the names would lead if joined to the folder: "../x" to its parent, and "/tmp/x"
  // to /tmp, because an absolute path replaces the one before it.
  EXPECT_FALSE(fs::exists(data / "x.bmp"));
  EXPECT_FALSE(fs::exists("/tmp/x.bmp"));

  messages.shown.clear();
  controls.SetText(control::编辑框_图片名称, "");
  tool.SavePicture();
  // An empty name has a message of its own.
  EXPECT_EQ(Texts(), (std::vector<std::string>{ScreenshotTool::kNoName}));
}

TEST_F(ScreenshotToolTest, AnExistingPictureIsReplacedOnlyAfterYesAndAFailedSaveSaysSo) {
  Capture();
  fs::create_directories(folder);
  std::ofstream(folder / "旧.bmp") << "old";
  controls.SetText(control::编辑框_图片名称, "旧");
  answer = false;
  tool.SavePicture();
  EXPECT_EQ(asked, (std::vector<std::string>{ScreenshotTool::kOverwrite}));
  EXPECT_EQ(ReadFileBytes(folder / "旧.bmp"), "old");
  // After a no, neither success nor failure is reported.
  EXPECT_TRUE(messages.shown.empty());

  answer = true;
  tool.SavePicture();
  // The old content was the text "old", which is no bitmap, so a readable picture proves the file
  // was replaced.
  EXPECT_TRUE(ReadBmpFile(folder / "旧.bmp"));

  // A folder in the way of the file: the save fails, says so and leaves the folder as it was.
  fs::create_directories(folder / "挡.bmp");
  // With a file inside, the folder cannot be removed as an empty one could, and its content shows
  // that it was left alone.
  std::ofstream(folder / "挡.bmp" / "inside") << "kept";
  messages.shown.clear();
  controls.SetText(control::编辑框_图片名称, "挡");
  tool.SavePicture();
  ASSERT_EQ(messages.shown.size(), 1u);
  // rfind from position 0 tests for a prefix: the message may go on after the fixed text.
  EXPECT_EQ(messages.shown[0].text.rfind(ScreenshotTool::kNotSaved, 0), 0u) << messages.shown[0].text;
  EXPECT_EQ(ReadFileBytes(folder / "挡.bmp" / "inside"), "kept");
}

}  // namespace
}  // namespace qs::test
