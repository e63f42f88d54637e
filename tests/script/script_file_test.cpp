/*
 * Exercises reading, encoding detection and saving of script files on real files in a temporary
 * folder. A read yields numbered UTF-8 rows whatever the encoding on disk and drops empty lines
 * without losing count of them; a save ends each line with CR LF in the encoding asked for. The
 * round-trip tests write bytes, read them, put back the empty line the read dropped, save, and
 * compare bytes. The failure tests check that a save that cannot finish leaves existing content
 * alone and no temporary file behind.
 */
#include "script/script_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/file_io.h"
#include "core/text_encoding.h"
#include "support/temp_dir.h"

namespace qs {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own and one script path in it. The file does not exist until Put
// writes it, which the missing-file test relies on.
class ScriptFile : public ::testing::Test {
 protected:
  // Binary mode keeps CR LF as given. The temporary stream closes at the end of the statement, so
  // the bytes are in the file before a test reads it.
  void Put(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
  // Rows as "number text" lines, so a whole read compares in one go.
  static std::vector<std::string> Flatten(const std::vector<ScriptRow>& rows) {
    std::vector<std::string> flat;
    for (const ScriptRow& row : rows) flat.push_back(row.number + " " + row.text);
    return flat;
  }
  // A failed read becomes the entry "<failed>", so it cannot be mistaken for the empty list that
  // an empty file gives.
  std::vector<std::string> ReadFlat(ScriptOpenMode mode = ScriptOpenMode::ReadOnly) {
    const auto rows = ReadScriptFile(path_, mode);
    if (!rows) return {"<failed>"};
    return Flatten(*rows);
  }

  // Must stay declared before path_, whose initialiser uses it: members are initialised in
  // declaration order.
  test::TempDir dir_;
  fs::path path_ = dir_ / "script.txt";
};

struct ReadCase {
  std::string name;
  std::string bytes;
  std::vector<std::string> rows;
};

TEST_F(ScriptFile, NumbersLinesByTheirPlaceAndDropsEmptyOnes) {
  const std::vector<ReadCase> cases = {
      {"LF", "A\n\nB\n\n\nC\n", {"1 A", "3 B", "6 C"}},
      {"CR LF", "A\r\n\r\nB\r\n\r\n\r\nC\r\n", {"1 A", "3 B", "6 C"}},
      {"no terminator", "A\n\nB\n\n\nC", {"1 A", "3 B", "6 C"}},
      {"trailing CR", "A\r\nB\r", {"1 A", "2 B"}},
      {"ends in CR LF", "A\r\n", {"1 A"}},
      {"only line breaks", "\r\n\n\r\n", {}},
      {"empty file", "", {}},
      {"CR inside a line", "A\rB\r\n", {"1 A\rB"}},
      {"blank is not empty", " \n\t\n", {"1  ", "2 \t"}},
      {"NUL and 0x1A",
       std::string("a\0b\x1A"
                   "c\r\nd",
                   8),
       {std::string("1 a\0b\x1A"
                    "c",
                    7),
        "2 d"}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    Put(c.bytes);
    EXPECT_EQ(ReadFlat(), c.rows);
    EXPECT_EQ(ReadFlat(ScriptOpenMode::ReadWrite), c.rows);
  }
}

TEST_F(ScriptFile, MissingFileOrFolderFails) {
  EXPECT_EQ(ReadScriptFile(path_), std::nullopt);
  EXPECT_EQ(ReadScriptFile(path_, ScriptOpenMode::ReadWrite), std::nullopt);
  // On Linux a folder can be opened for reading and fails only when it is read, which is a
  // different failure from a missing path.
  EXPECT_EQ(ReadScriptFile(dir_.Path()), std::nullopt);
}

TEST_F(ScriptFile, ReadOnlyFileOpensOnlyForReading) {
  Put(Utf8ToGb18030("移动:1,2\r\n"));
  // Mode 0444 keeps the read bits and clears the write bits for owner, group and others.
  ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
  EXPECT_EQ(ReadFlat(), std::vector<std::string>{"1 移动:1,2"});
  EXPECT_EQ(ReadScriptFile(path_, ScriptOpenMode::ReadWrite), std::nullopt);
}

TEST_F(ScriptFile, Gb18030FileReadsAndWritesBackUnchanged) {
  // The four escaped bytes are the UTF-8 form of U+20000, a character that takes four bytes in
  // GB18030, so the round trip covers more than two-byte characters.
  const std::vector<std::string> lines = {"移动:100,200", "文本:你好\xF0\xA0\x80\x80", "", "执行子脚本:打怪.txt|3次"};
  std::string bytes;
  for (const std::string& line : lines) bytes += Utf8ToGb18030(line) + "\r\n";
  ASSERT_EQ(bytes.substr(0, 4), "\xD2\xC6\xB6\xAF");  // 移动 as GB18030, not UTF-8
  Put(bytes);

  const auto rows = ReadScriptFile(path_);
  ASSERT_TRUE(rows);
  EXPECT_EQ(Flatten(*rows),
            (std::vector<std::string>{"1 移动:100,200", "2 文本:你好\xF0\xA0\x80\x80", "4 执行子脚本:打怪.txt|3次"}));

  std::vector<std::string> texts;
  for (const ScriptRow& row : *rows) texts.push_back(row.text);
  texts.insert(texts.begin() + 2, "");  // the empty line, as an editor that kept it would
  ASSERT_TRUE(WriteScriptFile(path_, texts));
  EXPECT_EQ(ReadFileBytes(path_), bytes);
}

TEST_F(ScriptFile, WritesCrLfAndAnEmptyScriptAsZeroBytes) {
  // The explicit length keeps the NUL and the c after it; built from the bare literal the string
  // would end at "b".
  ASSERT_TRUE(WriteScriptFile(path_, {"A", std::string("b\0c", 3)}));
  EXPECT_EQ(ReadFileBytes(path_), std::string("A\r\nb\0c\r\n", 8));
  // The file still holds the two lines saved above, so zero bytes also shows that a save replaces
  // the old content.
  ASSERT_TRUE(WriteScriptFile(path_, {}));
  EXPECT_EQ(ReadFileBytes(path_), "");
}

TEST_F(ScriptFile, FailedSaveLeavesTheOldFile) {
  // Failures that hold even for the superuser, who ignores permission bits.
  const fs::path folder = dir_ / "folder.txt";  // the rename over a folder fails
  fs::create_directory(folder);
  std::ofstream(folder / "inside", std::ios::binary) << "kept";

  // The first target is a folder that is not empty, the second lies in a folder that does not
  // exist, so a save can fail at different stages.
  for (const fs::path& target : {folder, dir_ / "missing" / "script.txt"}) {
    SCOPED_TRACE(target.string());
    std::string error;
    EXPECT_FALSE(WriteScriptFile(target, {"new"}, &error));
    EXPECT_FALSE(error.empty());
  }
  EXPECT_EQ(ReadFileBytes(folder / "inside"), "kept");
  // A save does not create the missing parent folder.
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
  // A name as long as the folder takes saves: the temporary name does not grow with it.
  const fs::path long_name = dir_ / (std::string(251, 'x') + ".txt");
  std::ofstream(long_name, std::ios::binary) << "old\r\n";
  EXPECT_TRUE(WriteScriptFile(long_name, {"new"}));
  EXPECT_EQ(ReadFileBytes(long_name), "new\r\n");
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_.Path())) ++entries;
  // The two entries are folder.txt and the long name.
  EXPECT_EQ(entries, 2) << "no temporary file is left behind";
}

// Linux editors write UTF-8: such a file reads as UTF-8 and is saved back byte for byte as it
// was, its byte-order mark kept; GB18030 stays the default.
TEST_F(ScriptFile, Utf8FilesReadAsUtf8AndSaveBackInTheirOwnEncoding) {
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    std::string name;
    std::string bytes;
    ScriptEncoding encoding;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {"UTF-8 with a byte-order mark",
       bom + "移动:1,2\r\n文本:你好\r\n",
       ScriptEncoding::Utf8WithBom,
       {"1 移动:1,2", "2 文本:你好"}},
      {"byte-order mark before ASCII", bom + "延时:5\r\n", ScriptEncoding::Utf8WithBom, {"1 延时:5"}},
      {"byte-order mark alone", bom, ScriptEncoding::Utf8WithBom, {}},
      {"UTF-8 without a mark",
       "文本:你好，青梭\r\n\r\n执行子脚本:打怪.txt|3次\r\n",
       ScriptEncoding::Utf8,
       {"1 文本:你好，青梭", "3 执行子脚本:打怪.txt|3次"}},
      {"UTF-8 arrows", "键盘:Up(↑)\r\n", ScriptEncoding::Utf8, {"1 键盘:Up(↑)"}},
      {"GB18030", Utf8ToGb18030("文本:你好，青梭\r\n"), ScriptEncoding::Gb18030, {"1 文本:你好，青梭"}},
      {"ASCII only", "Delay:5\r\n", ScriptEncoding::Gb18030, {"1 Delay:5"}},
      // D0 A7 is 效 in GB18030 and also valid UTF-8 (a Cyrillic letter): common GB18030 text wins.
      {"GB18030 that is valid UTF-8", Utf8ToGb18030("效\r\n"), ScriptEncoding::Gb18030, {"1 效"}},
      {"invalid UTF-8", "文本:\xC0\xAF\r\n", ScriptEncoding::Gb18030, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DetectScriptEncoding(c.bytes), c.encoding);
    Put(c.bytes);
    // Starts at GB18030 so that a read that never sets it fails the UTF-8 cases.
    ScriptEncoding encoding = ScriptEncoding::Gb18030;
    const auto rows = ReadScriptFile(path_, ScriptOpenMode::ReadOnly, &encoding);
    ASSERT_TRUE(rows);
    EXPECT_EQ(encoding, c.encoding);
    // An empty row list means "not compared" for the invalid UTF-8 case, which is judged by its
    // encoding and its round trip. For a byte-order mark alone, no rows is the real expectation.
    if (!c.rows.empty() || c.bytes == bom) {
      EXPECT_EQ(Flatten(*rows), c.rows);
    }
    std::vector<std::string> texts;
    for (const ScriptRow& row : *rows) texts.push_back(row.text);
    // Two line breaks in a row mean that the read dropped the empty second line; it goes back at
    // index 1, or the saved bytes would differ.
    if (c.bytes.find("\r\n\r\n") != std::string::npos) texts.insert(texts.begin() + 1, "");
    ASSERT_TRUE(WriteScriptFile(path_, texts, nullptr, encoding));
    EXPECT_EQ(ReadFileBytes(path_), c.bytes) << "saved back in its own encoding";
  }
}

// The search is case-sensitive and covers the whole path: x.TXT still gets a suffix, while
// x.txt.bak and even the folder name in /a.txt.d/x prevent one.
TEST(ScriptSavePath, AppendsTxtOnlyWhenNoTxtAppearsAnywhere) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"x", "x.txt"},
      {"x.txt", "x.txt"},
      {"x.TXT", "x.TXT.txt"},
      {"x.txt.bak", "x.txt.bak"},
      {"/a.txt.d/x", "/a.txt.d/x"},
      {"/home/脚本/打怪", "/home/脚本/打怪.txt"},
      {"x.tx", "x.tx.txt"},
  };
  for (const auto& [chosen, saved] : cases) {
    SCOPED_TRACE(chosen);
    EXPECT_EQ(ScriptSavePath(chosen), fs::path(saved));
  }
}

}  // namespace
}  // namespace qs
