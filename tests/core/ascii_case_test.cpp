#include "core/ascii_case.h"

#include <gtest/gtest.h>

#include <string>

namespace qs {
namespace {

TEST(AsciiCase, FoldsOnlyTheAsciiLetters) {
  EXPECT_EQ(AsciiLower("Ctrl+F10 Z@[`"), "ctrl+f10 z@[`");
  // Bytes above 0x7F (UTF-8 and GBK lead and trail bytes) are never folded, so "É" (C3 89)
  // and the GBK bytes of "中" (D6 D0) come back unchanged.
  EXPECT_EQ(AsciiLower("\xC3\x89\xD6\xD0"), "\xC3\x89\xD6\xD0");
}

TEST(AsciiCase, ComparesNamesWithoutRegardToCase) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  const Case cases[] = {
      {"Hotkey", "HOTKEY", true},      {"", "", true}, {"ab", "abc", false}, {"[", "{", false},
      {"\xC3\x89", "\xC3\xA9", false},  // É and é are not ASCII letters
  };
  for (const Case& c : cases) EXPECT_EQ(EqualIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

}  // namespace
}  // namespace qs
