/*
 * Tests ReadIniValue and WriteIniValue against a real config.ini in a temporary folder. Put and
 * Contents convert between UTF-8 literals and the GB18030 bytes on disk, so expectations can be
 * written as plain text. Each write is a complete load, change and save, which is why a test can
 * check the file after every call.
 */
#include "core/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/file_io.h"
#include "core/text_encoding.h"
#include "support/temp_dir.h"

namespace qs {
namespace {

class IniFile : public ::testing::Test {
 protected:
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // next call reads them. Binary mode keeps \n and \r\n as given.
  void Put(const std::string& utf8) { std::ofstream(path_, std::ios::binary) << Utf8ToGb18030(utf8); }
  std::string Contents() const { return Gb18030ToUtf8(ReadFileBytes(path_).value_or("<missing>")); }

  test::TempDir dir_;
  // Built from dir_, so it must stay declared after it: members are initialised in declaration
  // order.
  std::filesystem::path path_ = dir_ / "config.ini";
};

TEST_F(IniFile, MissingFileSectionOrKeyReadsNothing) {
  EXPECT_EQ(ReadIniValue(path_, "main", "x"), std::nullopt);
  Put("[main]\r\nx=1\r\n");
  EXPECT_EQ(ReadIniValue(path_, "other", "x"), std::nullopt);
  EXPECT_EQ(ReadIniValue(path_, "main", "y"), std::nullopt);
  EXPECT_EQ(ReadIniValue(path_, "main", "x"), "1");
}

TEST_F(IniFile, CreatesFileSectionAndKeyWithCrLf) {
  ASSERT_TRUE(WriteIniValue(path_, "main", "speed", "5"));
  EXPECT_EQ(Contents(), "[main]\r\nspeed=5\r\n");
  ASSERT_TRUE(WriteIniValue(path_, "main", "delay", "10"));
  ASSERT_TRUE(WriteIniValue(path_, "other", "a", ""));
  EXPECT_EQ(Contents(), "[main]\r\nspeed=5\r\ndelay=10\r\n[other]\r\na=\r\n");
  // An empty value is distinct from a missing key: "a=" reads as an empty string, not nullopt.
  EXPECT_EQ(ReadIniValue(path_, "other", "a"), "");
}

TEST_F(IniFile, ReadingTrimsAndIgnoresCaseAndComments) {
  // Trimming affects the ends of a value, so "7 fast" keeps its inner blank. The entry top=0
  // stands before any header and belongs to no section, and ;delay=9 is a comment, which leaves 3
  // as the value of delay.
  Put("top=0\n; comment=1\n[ Main ]\n  Speed  =  7 fast  \n;delay=9\ndelay = 3\n[Next]\nspeed=8\n");
  EXPECT_EQ(ReadIniValue(path_, "main", "SPEED"), "7 fast");
  EXPECT_EQ(ReadIniValue(path_, "MAIN", "delay"), "3");
  EXPECT_EQ(ReadIniValue(path_, "next", "speed"), "8");
  EXPECT_EQ(ReadIniValue(path_, "main", "top"), std::nullopt);
  EXPECT_EQ(ReadIniValue(path_, "main", "; comment"), std::nullopt);
}

TEST_F(IniFile, UpdatingKeepsEveryOtherLineAndTheLineEndings) {
  Put("; settings\n[Main]\nSpeed=1\n\n[next]\nb=2\n");
  // The lower-case names find [Main] and Speed, and the file's own spelling of both survives the
  // update.
  ASSERT_TRUE(WriteIniValue(path_, "main", "speed", "9"));
  EXPECT_EQ(Contents(), "; settings\n[Main]\nSpeed=9\n\n[next]\nb=2\n");
  // A new key goes to the end of its section, before the blank line that closes it.
  ASSERT_TRUE(WriteIniValue(path_, "MAIN", "added", "x"));
  EXPECT_EQ(Contents(), "; settings\n[Main]\nSpeed=9\nadded=x\n\n[next]\nb=2\n");
  ASSERT_TRUE(WriteIniValue(path_, "next", "c", "3"));
  EXPECT_EQ(Contents(), "; settings\n[Main]\nSpeed=9\nadded=x\n\n[next]\nb=2\nc=3\n");
}

TEST_F(IniFile, AppendsAfterALastLineWithoutTerminator) {
  Put("[a]\r\nk=1");
  ASSERT_TRUE(WriteIniValue(path_, "b", "k", "2"));
  EXPECT_EQ(Contents(), "[a]\r\nk=1\r\n[b]\r\nk=2\r\n");
  EXPECT_EQ(ReadIniValue(path_, "a", "k"), "1");
}

TEST_F(IniFile, ChineseNamesAreStoredAsGb18030) {
  ASSERT_TRUE(WriteIniValue(path_, "屏蔽", "窗口", "记事本"));
  EXPECT_EQ(ReadFileBytes(path_), Utf8ToGb18030("[屏蔽]\r\n窗口=记事本\r\n"));
  // Checks against bytes typed by hand, so an error in Utf8ToGb18030 cannot hide itself. Two
  // characters of two bytes plus the brackets make six.
  EXPECT_EQ(ReadFileBytes(path_)->substr(0, 6), "[\xC6\xC1\xB1\xCE]");
  EXPECT_EQ(ReadIniValue(path_, "屏蔽", "窗口"), "记事本");
}

TEST_F(IniFile, UnwritableTargetFailsAndLineBreaksAreRefused) {
  std::filesystem::create_directory(path_);  // a folder stands where the file should be
  EXPECT_FALSE(WriteIniValue(path_, "main", "x", "1"));
  // A missing parent folder makes the write fail.
  EXPECT_FALSE(WriteIniValue(dir_ / "absent" / "config.ini", "main", "x", "1"));

  const auto file = dir_ / "other.ini";
  EXPECT_FALSE(WriteIniValue(file, "main", "x", "1\r\n[evil]"));
  EXPECT_FALSE(WriteIniValue(file, "main", "x=y", "1"));
  // Refused input must not even create an empty file.
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace qs
