// How config.ini is kept on disk: what the settings do not know stays, files round-trip byte
// for byte, encodings, and failures that leave the old file as it was.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/control_names.h"
#include "core/settings_file.h"
#include "core/settings_file_fixture.h"
#include "core/text_encoding.h"

namespace qs {
namespace {

using test::DefaultSettingsText;
using SettingsStorage = test::SettingsFileTest;

std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

// Saves with files limited to `bytes`; 0 when the save failed with an error that names the file.
int SaveWithFileSizeLimit(const std::filesystem::path& path, const ControlModel& controls, rlim_t bytes) {
  std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
  rlimit limit{};
  limit.rlim_cur = bytes;
  limit.rlim_max = bytes;
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
  std::string error;
  if (SaveSettings(path, controls, &error)) return 1;
  return error.find(path.string()) == std::string::npos ? 2 : 0;
}

TEST_F(SettingsStorage, WhatTheSettingsDoNotKnowStaysInPlace) {
  const std::string head =
      "; 青梭 settings, edited by hand\r\n"
      "[鼠标模式]\r\n模式=1\r\n备注=keep me\r\n\r\n"
      "[全停快捷键]\r\n功能键=2\r\n主键=F9\r\n"
      "[脚本快捷键]\r\n功能键=1\r\n主键=F10\r\n"
      "[键盘模式]\r\n模式=0\r\n; a comment inside\r\n";
  const std::string tail = "[自定义]\r\nx=1\r\n";
  Put(head + tail);
  auto loaded = FreshControls();
  ASSERT_TRUE(LoadSettings(path_, *loaded));
  EXPECT_EQ(loaded->SelectedIndex(control::组合框_鼠标模式), 1);
  // Saved from the form defaults (loading would have emptied the boxes this file lacks).
  controls_->SetSelectedIndex(control::组合框_鼠标模式, 3);
  ASSERT_TRUE(SaveSettings(path_, *controls_));

  // The changed value in its line; the missing sections after the one that precedes them.
  std::string expected = head;
  expected.replace(expected.find("模式=1"), 8, "模式=3");
  const std::string defaults = DefaultSettingsText();
  expected += defaults.substr(defaults.find("[文本模式]")) + tail;
  EXPECT_EQ(Gb18030ToUtf8(Bytes()), expected);
}

TEST_F(SettingsStorage, AFileSavedAgainIsByteIdentical) {
  controls_->SetSelectedIndex(control::组合框_键盘模式, 2);
  controls_->SetChecked(control::单选框_循环次, true);
  controls_->SetText(control::编辑框_循环次, "12");
  controls_->SetChecked("选择框_找图鼠标触发3", true);
  controls_->SetText("编辑框_找色触发条件2", "10,20|00FF00");
  controls_->SetText("编辑框_找图脚本名1", "回城.txt");
  ASSERT_TRUE(SaveSettings(path_, *controls_));
  const std::string written = Bytes();

  auto loaded = FreshControls();
  ASSERT_TRUE(LoadSettings(path_, *loaded));
  ASSERT_TRUE(SaveSettings(path_, *loaded));
  EXPECT_EQ(Bytes(), written);
  const auto other = dir_ / "other.ini";
  ASSERT_TRUE(SaveSettings(other, *loaded));
  EXPECT_EQ(ReadFileBytes(other), written);

  // A hand-spaced entry that reads the same value keeps its spacing.
  std::string spaced = Gb18030ToUtf8(written);
  spaced.replace(spaced.find("次数=12"), 9, "  次数 =  12 ");
  Put(spaced);
  auto reloaded = FreshControls();
  ASSERT_TRUE(LoadSettings(path_, *reloaded));
  EXPECT_EQ(reloaded->Text(control::编辑框_循环次), "12");
  ASSERT_TRUE(SaveSettings(path_, *reloaded));
  EXPECT_EQ(Gb18030ToUtf8(Bytes()), spaced);
}

TEST_F(SettingsStorage, HandEditedGbkFileReadsRightAndKeepsItsBytes) {
  // [相似度] 找图相似度=0.75, [找色操作1] 启动条件=0, 条件=红色, in GBK bytes typed out.
  const std::string gbk =
      "[\xCF\xE0\xCB\xC6\xB6\xC8]\r\n\xD5\xD2\xCD\xBC\xCF\xE0\xCB\xC6\xB6\xC8=0.75\r\n"
      "[\xD5\xD2\xC9\xAB\xB2\xD9\xD7\xF7\x31]\r\n\xC6\xF4\xB6\xAF\xCC\xF5\xBC\xFE=0\r\n"
      "\xCC\xF5\xBC\xFE=\xBA\xEC\xC9\xAB\r\n";
  PutBytes(gbk);
  ASSERT_TRUE(LoadSettings(path_, *controls_));
  EXPECT_EQ(controls_->Text(control::编辑框_找图相似度), "0.75");
  EXPECT_TRUE(controls_->Checked("选择框_找色条件1"));
  EXPECT_EQ(controls_->Text("编辑框_找色触发条件1"), "红色");
  ASSERT_TRUE(SaveSettings(path_, *controls_));
  EXPECT_NE(Bytes().find("\xCC\xF5\xBC\xFE=\xBA\xEC\xC9\xAB\r\n"), std::string::npos);
  auto loaded = FreshControls();
  ASSERT_TRUE(LoadSettings(path_, *loaded));
  EXPECT_EQ(Snapshot(*loaded), Snapshot(*controls_));
}

TEST_F(SettingsStorage, Utf8FileWithByteOrderMarkStaysUtf8) {
  PutBytes("\xEF\xBB\xBF[找色操作1]\r\n条件=红色\r\n");
  ASSERT_TRUE(LoadSettings(path_, *controls_));
  EXPECT_EQ(controls_->Text("编辑框_找色触发条件1"), "红色");
  controls_->SetText("编辑框_找图脚本名2", "打怪.txt");
  ASSERT_TRUE(SaveSettings(path_, *controls_));
  const std::string bytes = Bytes();
  EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(bytes.find("[找色操作1]\r\n条件=红色\r\n"), std::string::npos);  // UTF-8 bytes
  EXPECT_NE(bytes.find("脚本名=打怪.txt\r\n"), std::string::npos);
  auto loaded = FreshControls();
  ASSERT_TRUE(LoadSettings(path_, *loaded));
  EXPECT_EQ(Snapshot(*loaded), Snapshot(*controls_));
}

// A file is read in the encoding it is in and saved back in it, never half in another.
TEST_F(SettingsStorage, EachKnownEncodingLoadsAndSavesBackInItself) {
  const std::string text = "[找色操作1]\r\n条件=红色\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    std::function<std::string(const std::string&)> decode;  // the saved file back to UTF-8
  };
  const auto utf16 = [](bool big_endian, const std::string& mark) {
    return [big_endian, mark](const std::string& bytes) {
      if (bytes.substr(0, 2) != mark) return std::string("<no mark>");
      return Utf16ToUtf8(std::string_view(bytes).substr(2), big_endian).value_or("<not UTF-16>");
    };
  };
  const std::vector<Case> cases = {
      {"UTF-8 without a mark", text, [](const std::string& bytes) { return bytes; }},
      {"UTF-16LE", "\xFF\xFE" + Utf8ToUtf16(text, false), utf16(false, "\xFF\xFE")},
      {"UTF-16BE", "\xFE\xFF" + Utf8ToUtf16(text, true), utf16(true, "\xFE\xFF")},
      {"GB18030", Utf8ToGb18030(text), [](const std::string& bytes) { return Gb18030ToUtf8(bytes); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutBytes(c.bytes);
    auto controls = FreshControls();
    ASSERT_TRUE(LoadSettings(path_, *controls));
    EXPECT_EQ(controls->Text("编辑框_找色触发条件1"), "红色");
    controls->SetText("编辑框_找图脚本名2", "打怪.txt");
    ASSERT_TRUE(SaveSettings(path_, *controls));
    const std::string saved = c.decode(Bytes());
    EXPECT_EQ(saved.substr(0, text.size()), text);
    EXPECT_NE(saved.find("脚本名=打怪.txt\r\n"), std::string::npos);
    EXPECT_EQ(saved.find("[找色操作1]", 1), std::string::npos) << "no second copy of a section";
    auto loaded = FreshControls();
    ASSERT_TRUE(LoadSettings(path_, *loaded));
    EXPECT_EQ(Snapshot(*loaded), Snapshot(*controls));
  }
}

// A settings file far larger than any real one, or in no known encoding, is not read: the
// controls keep their values, and saving leaves it alone until the user chooses to replace it.
TEST_F(SettingsStorage, AFileTooLargeOrInNoKnownEncodingIsRefusedAndKeptUntilReplaced) {
  std::string short_lines;
  while (short_lines.size() <= kMaxIniFileBytes) short_lines += "[a]\r\nb=c\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    IniRefusal refusal;
  };
  const std::vector<Case> cases = {
      {"short lines past the bound", short_lines, IniRefusal::TooLarge},
      {"one line one byte past the bound", "[a]\r\nb=" + std::string(kMaxIniFileBytes - 6, 'x'), IniRefusal::TooLarge},
      {"NUL bytes", "[鼠标模式]\r\n模式=1\r\n" + std::string("\0\0\x01\x02", 4), IniRefusal::UnknownEncoding},
      {"bytes valid in neither", "\x80\xFF[鼠标模式]\r\n模式=1\r\n", IniRefusal::UnknownEncoding},
      {"UTF-16 with an unpaired surrogate", std::string("\xFF\xFE\x00\xD8\x41\x00", 6), IniRefusal::UnknownEncoding},
  };
  controls_->SetSelectedIndex(control::组合框_鼠标模式, 2);
  const std::string before = Snapshot(*controls_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutBytes(c.bytes);
    IniRefusal refusal = IniRefusal::None;
    EXPECT_FALSE(LoadSettings(path_, *controls_, &refusal));
    EXPECT_EQ(refusal, c.refusal);
    EXPECT_TRUE(Snapshot(*controls_) == before) << "the controls keep their values";

    std::string error;
    EXPECT_FALSE(SaveSettings(path_, *controls_, &error));
    EXPECT_NE(error.find(path_.string()), std::string::npos) << error;
    EXPECT_NE(error.find(IniRefusalText(c.refusal)), std::string::npos) << error;
    EXPECT_TRUE(Bytes() == c.bytes) << "the file is left as it was";

    ASSERT_TRUE(SaveSettings(path_, *controls_, &error, /*replace_refused=*/true)) << error;
    auto loaded = FreshControls();
    ASSERT_TRUE(LoadSettings(path_, *loaded, &refusal));
    EXPECT_EQ(refusal, IniRefusal::None);
    EXPECT_EQ(loaded->SelectedIndex(control::组合框_鼠标模式), 2);
  }
  // The bound itself still loads.
  std::string at_bound = "[鼠标模式]\r\n模式=1\r\n;";
  at_bound = Utf8ToGb18030(at_bound);
  at_bound += std::string(kMaxIniFileBytes - at_bound.size(), 'x');
  PutBytes(at_bound);
  EXPECT_TRUE(LoadSettings(path_, *controls_));
  EXPECT_EQ(controls_->SelectedIndex(control::组合框_鼠标模式), 1);
}

TEST_F(SettingsStorage, ReadOnlyFileLoadsButIsNotSaved) {
  controls_->SetSelectedIndex(control::组合框_文本模式, 2);
  ASSERT_TRUE(SaveSettings(path_, *controls_));
  const std::string before = Bytes();
  std::filesystem::permissions(path_, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                          std::filesystem::perms::others_read);

  auto loaded = FreshControls();
  ASSERT_TRUE(LoadSettings(path_, *loaded));
  EXPECT_EQ(loaded->SelectedIndex(control::组合框_文本模式), 2);

  loaded->SetSelectedIndex(control::组合框_文本模式, 1);
  std::string error;
  EXPECT_FALSE(SaveSettings(path_, *loaded, &error));
  EXPECT_NE(error.find(path_.string()), std::string::npos) << error;
  EXPECT_NE(error.find("read-only"), std::string::npos) << error;
  EXPECT_EQ(Bytes(), before);
  EXPECT_EQ(FolderEntries(dir_.Path()), std::vector<std::string>{"config.ini"});
}

// Failures that hold for root too: a folder in the file's place, a folder that does not exist.
TEST_F(SettingsStorage, FailedSaveNamesTheFileAndLeavesNothingBehind) {
  std::filesystem::create_directory(path_);
  std::string error;
  EXPECT_FALSE(SaveSettings(path_, *controls_, &error));
  EXPECT_NE(error.find(path_.string()), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_directory(path_));
  EXPECT_TRUE(std::filesystem::is_empty(path_));
  EXPECT_EQ(FolderEntries(dir_.Path()), std::vector<std::string>{"config.ini"});

  const auto absent = dir_ / "absent" / "config.ini";
  error.clear();
  EXPECT_FALSE(SaveSettings(absent, *controls_, &error));
  EXPECT_NE(error.find(absent.string()), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "absent"));
}

// A write that fails half-way (here: the file size limit, which binds root as well) keeps the
// old file and removes the partly written new one.
TEST_F(SettingsStorage, FailureWhileWritingKeepsTheOldFile) {
  Put("[鼠标模式]\r\n模式=1\r\n");
  const std::string before = Bytes();
  controls_->SetSelectedIndex(control::组合框_鼠标模式, 2);
  EXPECT_EXIT(std::_Exit(SaveWithFileSizeLimit(path_, *controls_, 256)), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(Bytes(), before);
  EXPECT_EQ(FolderEntries(dir_.Path()), std::vector<std::string>{"config.ini"});
}

}  // namespace
}  // namespace qs
