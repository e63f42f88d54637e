// The settings file as the program's windows meet it at start and on 保存: a file it will not
// read stays the user's until the user says otherwise, and what interrupted saves left goes.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/gui/program_windows.h"
#include "app/program/program.h"
#include "core/control_names.h"
#include "core/file_io.h"
#include "core/ini_file.h"
#include "gui_program/program_windows_fixture.h"

namespace qs::test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes and line ends as given. The temporary stream closes at the end of
// the statement, so the file is complete before the program starts.
void Put(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

TEST_F(ProgramWindowsTest, AConfigIniThatWasNotReadIsReplacedOnlyAfterTheUserSaysYes) {
  const fs::path config = data.Path() / "config.ini";
  // Valid settings repeated until the size first passes the limit. They ask for mode 2, so index 0
  // after the start shows that none of them were taken.
  std::string huge;
  while (huge.size() <= kMaxIniFileBytes) huge += "[鼠标模式]\r\n模式=2\r\n";
  Put(config, huge);
  Start();
  EXPECT_EQ(Controls().Text(control::标签_状态), "  config.ini没有读入(文件大于1 MiB),使用默认设置");
  EXPECT_EQ(Controls().SelectedIndex(control::组合框_鼠标模式), 0) << "the defaults, not the file";

  // Index 1 differs from the default 0 and from the file's 2, so the "1" found at the end can only
  // be the user's choice.
  Controls().SetSelectedIndex(control::组合框_鼠标模式, 1);
  {
    // The block ends this closer before the one that answers Yes is made.
    BoxCloser no(QMessageBox::No);
    Click(control::按钮_保存);
    ASSERT_EQ(no.texts.size(), 1u);
    EXPECT_TRUE(no.texts[0].startsWith("config.ini没有读入(文件大于1 MiB)")) << no.texts[0].toStdString();
  }
  // Compared inside EXPECT_TRUE, so a mismatch does not print over a megabyte of text.
  EXPECT_TRUE(ReadFileBytes(config) == huge) << "kept as it was";
  EXPECT_EQ(Controls().Text(control::标签_状态), "  设置没有保存");
  {
    BoxCloser yes(QMessageBox::Yes);
    Click(control::按钮_保存);
    ASSERT_EQ(yes.texts.size(), 1u);
  }
  EXPECT_EQ(Controls().Text(control::标签_状态), "  设置已保存");
  EXPECT_EQ(ReadIniValue(config, "鼠标模式", "模式"), std::optional<std::string>("1"));
}

TEST_F(ProgramWindowsTest, TheStartRemovesWhatInterruptedSavesLeftAndNothingElse) {
  fs::create_directories(data.Path() / "脚本");
  fs::create_directories(data.Path() / "图片");
  const auto an_hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
  // Each name has a leading dot, then the saved file's name or "qingsuo", then six random-looking
  // characters. The kept .hidden has the dot but no such ending.
  const std::vector<fs::path> left = {data.Path() / ".config.ini.Ab12Cd", data.Path() / ".qingsuo-Xy34Zw",
                                      data.Path() / "脚本" / ".qingsuo-q1w2e3",
                                      data.Path() / "图片" / ".图.bmp.r4t5y6"};
  const std::vector<fs::path> kept = {data.Path() / "脚本" / "打怪.txt", data.Path() / ".hidden"};
  for (const fs::path& file : left) Put(file, "cut short");
  for (const fs::path& file : kept) Put(file, "the user's");
  // Set after the writing, which would renew the times. The kept files get the same age, so age
  // cannot be what spares them.
  for (const fs::path& file : left) fs::last_write_time(file, an_hour_ago);
  for (const fs::path& file : kept) fs::last_write_time(file, an_hour_ago);
  Start();
  for (const fs::path& file : left) EXPECT_FALSE(fs::exists(file)) << file;
  for (const fs::path& file : kept) EXPECT_TRUE(fs::exists(file)) << file;
}

}  // namespace
}  // namespace qs::test
