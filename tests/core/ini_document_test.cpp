/*
 * Parses byte strings into IniDocument objects, reads or changes entries, and compares the
 * serialised result with exact bytes. The running rule is that an edit changes the line it
 * concerns and leaves the rest alone, including spacing, line endings and bytes that cannot be
 * decoded. Nothing goes through the disk, and each test builds its own documents, so order between
 * tests does not matter.
 */
#include "core/ini_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_encoding.h"

namespace qs {
namespace {

// Lines have to be kept in raw form, since rebuilding them from parsed names and values would lose
// detail. For example, "  k  =  1  " reads as "1", and setting "1" again must not tidy the spaces
// away.
TEST(IniDocument, WritesBackWhatItReadByteForByte) {
  const std::vector<std::string> files = {
      "",
      "[a]\r\nk=1\r\n",
      "[a]\nk=1",                                                  // LF, no final line ending
      "top=0\r\n; note\r\n\r\n[ A ]\r\n  k  =  1  \r\n\n[b]\r\n",  // mixed endings, spacing, comments
      "[a]\r\nk=\xB0\r\n[b]\r\nj=\xFF\xFF\r\n",                    // bytes that are not GB18030
      "\xEF\xBB\xBF[a]\r\nk=\xE4\xB8\xAD\r\n",                     // UTF-8 with a byte-order mark
      "[a]\r\r\nk=1\r",                                            // stray CRs stay where they are
  };
  for (const std::string& bytes : files) {
    IniDocument document = IniDocument::FromBytes(bytes);
    EXPECT_EQ(document.ToBytes(), bytes);
    // Setting the value a key already reads keeps its line as it was written.
    if (document.Value("a", "k")) {
      ASSERT_TRUE(document.Set("a", "k", *document.Value("a", "k")));
      EXPECT_EQ(document.ToBytes(), bytes);
    }
  }
}

// The digit 1 in the section name is spelled \x31 because a hex escape takes in every hex digit
// that follows: a plain 1 after \xF7 would become part of that escape.
TEST(IniDocument, ReadsGbkAndUtf8WithByteOrderMark) {
  // Written by hand in GBK: [相似度] 找图相似度=0.75, [找色操作1] 条件=红色.
  const IniDocument gbk = IniDocument::FromBytes(
      "[\xCF\xE0\xCB\xC6\xB6\xC8]\r\n\xD5\xD2\xCD\xBC\xCF\xE0\xCB\xC6\xB6\xC8=0.75\r\n"
      "[\xD5\xD2\xC9\xAB\xB2\xD9\xD7\xF7\x31]\r\n\xCC\xF5\xBC\xFE=\xBA\xEC\xC9\xAB\r\n");
  EXPECT_EQ(gbk.Value("相似度", "找图相似度"), "0.75");
  EXPECT_EQ(gbk.Value("找色操作1", "条件"), "红色");
  EXPECT_EQ(gbk.Sections(), (std::vector<std::string>{"相似度", "找色操作1"}));

  // The byte-order mark settles the encoding for additions too: the new section comes out as
  // UTF-8, not GB18030.
  IniDocument utf8 = IniDocument::FromBytes("\xEF\xBB\xBF[相似度]\r\n找图相似度=0.75\r\n");
  EXPECT_EQ(utf8.Value("相似度", "找图相似度"), "0.75");
  ASSERT_TRUE(utf8.Set("找色操作1", "条件", "红色"));
  EXPECT_EQ(utf8.ToBytes(), "\xEF\xBB\xBF[相似度]\r\n找图相似度=0.75\r\n[找色操作1]\r\n条件=红色\r\n");
}

TEST(IniDocument, ChangedAndNewLinesAreGb18030AndUntouchedLinesKeepTheirBytes) {
  IniDocument document = IniDocument::FromBytes("[a]\r\nbad=\xFF\r\nk=1\r\n");
  ASSERT_TRUE(document.Set("a", "k", "喊话"));
  ASSERT_TRUE(document.Set("新", "键", "𠀀"));  // 𠀀 is outside GBK; GB18030 holds it
  // The bad line stays outside the conversion because FF must come through as the same single
  // byte.
  const std::string expected = "[a]\r\nbad=\xFF\r\n" + Utf8ToGb18030("k=喊话\r\n[新]\r\n键=𠀀\r\n");
  EXPECT_EQ(document.ToBytes(), expected);
  EXPECT_EQ(IniDocument::FromBytes(expected).Value("新", "键"), "𠀀");
}

TEST(IniDocument, NewSectionsGoAfterTheNamedOneOrAtTheEnd) {
  struct Case {
    std::string file;
    // Section that [b] should follow, matched without regard to case. An empty or absent name puts
    // [b] at the end. In the first case [b] goes in before the blank line, which then separates it
    // from [c].
    std::string after;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"[a]\r\nk=1\r\n\r\n[c]\r\nk=3\r\n", "a", "[a]\r\nk=1\r\n[b]\r\nk=2\r\n\r\n[c]\r\nk=3\r\n"},
      {"[a]\r\nk=1\r\n[c]\r\nk=3\r\n", "c", "[a]\r\nk=1\r\n[c]\r\nk=3\r\n[b]\r\nk=2\r\n"},
      {"[a]\r\nk=1\r\n[c]\r\nk=3\r\n", "absent", "[a]\r\nk=1\r\n[c]\r\nk=3\r\n[b]\r\nk=2\r\n"},
      {"[a]\r\nk=1\r\n[c]\r\nk=3\r\n", "", "[a]\r\nk=1\r\n[c]\r\nk=3\r\n[b]\r\nk=2\r\n"},
      {"[A]\nk=1\n[c]\n", "a", "[A]\nk=1\n[b]\nk=2\n[c]\n"},  // the file's own line ending
      {"[a]\r\nk=1", "a", "[a]\r\nk=1\r\n[b]\r\nk=2\r\n"},    // a last line without ending gets one
      {"", "a", "[b]\r\nk=2\r\n"},
  };
  for (const Case& c : cases) {
    IniDocument document = IniDocument::FromBytes(c.file);
    ASSERT_TRUE(document.Set("b", "k", "2", c.after));
    EXPECT_EQ(document.ToBytes(), c.expected) << "after " << c.after << " in " << c.file;
  }
}

TEST(IniDocument, FirstSectionAndFirstKeyOfANameWin) {
  // Names ignore case, so K repeats k and [A] repeats [a]. The new key lands after K=2, at the end
  // of the first [a], because a key added under [A] would not be found by Value.
  IniDocument document = IniDocument::FromBytes("[a]\r\nk=1\r\nK=2\r\n[A]\r\nk=3\r\n");
  EXPECT_EQ(document.Value("a", "k"), "1");
  ASSERT_TRUE(document.Set("a", "k", "9"));
  ASSERT_TRUE(document.Set("a", "new", "x"));
  EXPECT_EQ(document.ToBytes(), "[a]\r\nk=9\r\nK=2\r\nnew=x\r\n[A]\r\nk=3\r\n");
}

TEST(IniDocument, RefusesWhatCannotBeOneEntry) {
  IniDocument document = IniDocument::FromBytes("[a]\r\nk=1\r\n");
  EXPECT_FALSE(document.Set("a", "k", "1\r\n[evil]"));
  EXPECT_FALSE(document.Set("a", "k", "1\r"));
  EXPECT_FALSE(document.Set("a\n", "k", "1"));
  EXPECT_FALSE(document.Set("a", "k\n", "1"));
  EXPECT_FALSE(document.Set("a", "k=j", "1"));
  // A refused Set must leave no partial change, such as a half-replaced value.
  EXPECT_EQ(document.ToBytes(), "[a]\r\nk=1\r\n");
}

}  // namespace
}  // namespace qs
