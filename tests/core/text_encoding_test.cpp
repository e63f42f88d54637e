/*
 * Checks the conversion between UTF-8 and GB18030 in both directions, first on exact byte pairs
 * and then on damaged input, long texts and parallel calls. The helpers that cut UTF-8 text are
 * tested alongside, as they too must respect character boundaries.
 */
#include "core/text_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace qs {
namespace {

struct EncodingCase {
  std::string utf8;
  std::string gb18030;
};

TEST(TextEncoding, ConvertsBothWays) {
  // The last row passes its length because the literal contains a zero byte, at which a plain
  // const char* would end.
  const std::vector<EncodingCase> cases = {
      {"", ""},
      {"abc:1,2|", "abc:1,2|"},
      {"移动", "\xD2\xC6\xB6\xAF"},              // two-byte GBK characters
      {"\xE2\x82\xAC", "\xA2\xE3"},              // U+20AC EURO SIGN
      {"\xF0\xA0\x80\x80", "\x95\x32\x82\x36"},  // U+20000, four bytes in GB18030
      {"\xC2\x80", "\x81\x30\x81\x30"},          // U+0080, the first four-byte code
      {std::string("a\0b\x1A", 4), std::string("a\0b\x1A", 4)},
  };
  for (const EncodingCase& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Utf8ToGb18030(c.utf8), c.gb18030);
    EXPECT_EQ(Gb18030ToUtf8(c.gb18030), c.utf8);
  }
}

TEST(TextEncoding, InvalidBytesBecomeReplacementCharacters) {
  const std::string replacement = "\xEF\xBF\xBD";
  // A lone lead byte before ASCII keeps the ASCII character; a truncated tail is replaced too.
  EXPECT_EQ(Gb18030ToUtf8("a\x81:b"), "a" + replacement + ":b");
  // 81 30 opens a four-byte code that FF cannot continue. Just the 81 is replaced, the 30 is read
  // again as the character 0, and FF gets its own replacement.
  EXPECT_EQ(Gb18030ToUtf8("\x81\x30\xFF"), replacement + "0" + replacement);
  EXPECT_EQ(Gb18030ToUtf8("\xFF\xD2\xC6"), replacement + "移");
  EXPECT_EQ(Gb18030ToUtf8("\xD2\xC6\xB6"), "移" + replacement);

  // U+FFFD as GB18030 writes it, in four bytes.
  const std::string gb_replacement = "\x84\x31\xA4\x37";
  // The literal is split because a b straight after \xFF would be read as another hex digit.
  EXPECT_EQ(Utf8ToGb18030("a\xFF"
                          "b"),
            "a" + gb_replacement + "b");
  // One damaged character, one replacement: a cut-off three-byte sequence.
  EXPECT_EQ(Utf8ToGb18030("\xE7\xA7"
                          "a"),
            gb_replacement + "a");
  EXPECT_EQ(Utf8ToGb18030("\xED\xA0\x80移"), gb_replacement + "\xD2\xC6");  // a UTF-16 surrogate
  EXPECT_EQ(Utf8ToGb18030("移\xE7"), "\xD2\xC6" + gb_replacement);
}

TEST(TextEncoding, CharacterCutsNeverSplitACharacter) {
  struct Case {
    const char* text;
    std::size_t count;
    const char* expected;
  };
  for (const Case& c : {Case{"ab", 5, "ab"}, Case{"中文x", 1, "中"}, Case{"a中b", 2, "a中"}, Case{"𝄞z", 1, "𝄞"},
                        Case{"", 3, ""}, Case{"中", 0, ""}}) {
    // The count is in characters, not bytes: one character of 中文x is three bytes, and 𝄞 is four. A
    // count beyond the end returns the whole text.
    EXPECT_EQ(Utf8FirstCharacters(c.text, c.count), c.expected) << c.text << " " << c.count;
  }
  // The result is a byte offset, here the start of the character after 中.
  EXPECT_EQ(NextUtf8Character("中a", 0), 3u);
  EXPECT_EQ(NextUtf8Character("a", 0), 1u);
}

TEST(TextEncoding, LongTextsRoundTrip) {
  std::string utf8;
  // Each line mixes one-, two- and four-byte codes, and the growing number shifts the offsets at
  // which they fall.
  for (int i = 0; i < 5000; ++i) utf8 += "第" + std::to_string(i) + "行\xF0\xA0\x80\x80\r\n";
  EXPECT_EQ(Gb18030ToUtf8(Utf8ToGb18030(utf8)), utf8);
}

TEST(TextEncoding, ThreadsConvertAtTheSameTime) {
  std::vector<std::thread> threads;
  // Each thread counts in its own element, and the vector is not resized while they run, so no
  // lock is needed.
  std::vector<int> failures(4, 0);
  for (std::size_t t = 0; t < failures.size(); ++t) {
    // t is captured by value because the loop goes on changing it while the thread runs.
    threads.emplace_back([&failures, t] {
      for (int i = 0; i < 500; ++i) {
        const std::string text = "线程" + std::to_string(t) + ":" + std::to_string(i);
        if (Gb18030ToUtf8(Utf8ToGb18030(text)) != text) ++failures[t];
      }
    });
  }
  // All threads must have finished before the counts are read.
  for (std::thread& thread : threads) thread.join();
  for (int failed : failures) EXPECT_EQ(failed, 0);
}

}  // namespace
}  // namespace qs
