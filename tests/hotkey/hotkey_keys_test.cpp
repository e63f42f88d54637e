/*
 * Checks how the key names used in hotkey settings turn into Windows virtual-key codes, with 0 as
 * the answer for a name that is not known.
 */
#include "hotkey/hotkey_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace qs {
namespace {

TEST(HotkeyKeys, DigitsLettersAndFunctionKeysInEitherCase) {
  for (int i = 0; i < 10; ++i) EXPECT_EQ(HotkeyKeyCode(std::string(1, static_cast<char>('0' + i))), 0x30 + i);
  // Both cases give the code of the capital letter: for i = 2, "c" and "C" are both 0x43.
  for (int i = 0; i < 26; ++i) {
    EXPECT_EQ(HotkeyKeyCode(std::string(1, static_cast<char>('a' + i))), 0x41 + i);
    EXPECT_EQ(HotkeyKeyCode(std::string(1, static_cast<char>('A' + i))), 0x41 + i);
  }
  for (int i = 1; i <= 12; ++i) {
    const std::string number = std::to_string(i);  // appended below: GCC 12 at -O3 misreads "f" + a temporary
    // F1 is 0x70 and the rest follow in order, so "f12" gives 0x70 + 12 - 1 = 0x7B.
    EXPECT_EQ(HotkeyKeyCode(std::string("f").append(number)), 0x70 + i - 1) << i;
    EXPECT_EQ(HotkeyKeyCode(std::string("F").append(number)), 0x70 + i - 1) << i;
  }
}

TEST(HotkeyKeys, NamedKeys) {
  struct Case {
    const char* name;
    int code;
  };
  // The backslash key is named by two backslashes, written as four in the literal; a single one is
  // among the unknown names below.
  const Case cases[] = {
      {"-", 0xBD},      {"=", 0xBB},     {"[", 0xDB},    {"]", 0xDD},     {"\\\\", 0xDC},   {";", 0xBA},
      {",", 0xBC},      {".", 0xBE},     {"/", 0xBF},    {"~", 0xC0},     {"back", 0x08},   {"tab", 0x09},
      {"enter", 0x0D},  {"shift", 0x10}, {"ctrl", 0x11}, {"alt", 0x12},   {"cap", 0x14},    {"esc", 0x1B},
      {"space", 0x20},  {"pgup", 0x21},  {"pgdn", 0x22}, {"end", 0x23},   {"home", 0x24},   {"left", 0x25},
      {"up", 0x26},     {"right", 0x27}, {"down", 0x28}, {"print", 0x2C}, {"delete", 0x2E}, {"win", 0x5B},
      {"option", 0x5D}, {"PgUp", 0x21},  {"PGUP", 0x21}, {"pGdN", 0x22},  {"Esc", 0x1B},    {"DELETE", 0x2E},
      {"Option", 0x5D}, {"Space", 0x20},
  };
  for (const Case& c : cases) EXPECT_EQ(HotkeyKeyCode(c.name), c.code) << c.name;
}

// Names that look close to one but are not: the table is matched whole, after lower-casing
// ASCII only.
TEST(HotkeyKeys, UnknownNamesGiveZero) {
  // "f0" and "f13" lie just outside the range 1 to 12, "F01" shows that the number is not parsed,
  // and " a" and "a " that blanks are not trimmed. The full-width letter is not folded to its
  // ASCII form.
  for (const char* name :
       {"",       "PageUp", "pageup", "\\",     "\\\\\\", "f0", "f13",  "F01", " a", "a ",    "aa",
        "ctrl+a", "escape", "del",    "return", "`",      "'",  "caps", "Ａ",  "中", "prtsc", "menu"}) {
    EXPECT_EQ(HotkeyKeyCode(name), 0) << name;
  }
}

}  // namespace
}  // namespace qs
