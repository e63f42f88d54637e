/*
 * Pins the script key names to their Windows virtual-key codes, and the rule that an unknown name
 * gives 0. The full table is checked first, then the display names with their near misses, and
 * last the lists the editors offer, which must all resolve to a code.
 */
#include "script/key_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/key_items.h"

namespace qs {
namespace {

// A name as written in a script and the code it must give, 0 for a name that is not a key.
struct KeyCase {
  std::string name;
  int code;
};

TEST(KeyTable, EveryScriptKeyHasItsVirtualKeyCode) {
  const std::vector<KeyCase> expected = {
      {"1", 0x31},        {"2", 0x32},     {"3", 0x33},      {"4", 0x34},
      {"5", 0x35},        {"6", 0x36},     {"7", 0x37},      {"8", 0x38},
      {"9", 0x39},        {"0", 0x30},     {"A", 0x41},      {"B", 0x42},
      {"C", 0x43},        {"D", 0x44},     {"E", 0x45},      {"F", 0x46},
      {"G", 0x47},        {"H", 0x48},     {"I", 0x49},      {"J", 0x4A},
      {"K", 0x4B},        {"L", 0x4C},     {"M", 0x4D},      {"N", 0x4E},
      {"O", 0x4F},        {"P", 0x50},     {"Q", 0x51},      {"R", 0x52},
      {"S", 0x53},        {"T", 0x54},     {"U", 0x55},      {"V", 0x56},
      {"W", 0x57},        {"X", 0x58},     {"Y", 0x59},      {"Z", 0x5A},
      {"F1", 0x70},       {"F2", 0x71},    {"F3", 0x72},     {"F4", 0x73},
      {"F5", 0x74},       {"F6", 0x75},    {"F7", 0x76},     {"F8", 0x77},
      {"F9", 0x78},       {"F10", 0x79},   {"F11", 0x7A},    {"F12", 0x7B},
      {"[", 0xDB},        {"]", 0xDD},     {"\\", 0xDC},     {";", 0xBA},
      {",", 0xBC},        {".", 0xBE},     {"/", 0xBF},      {"-", 0xBD},
      {"=", 0xBB},        {"`", 0xC0},     {"Back", 0x08},   {"Tab", 0x09},
      {"Enter", 0x0D},    {"Shift", 0x10}, {"Ctrl", 0x11},   {"Alt", 0x12},
      {"Cap", 0x14},      {"Esc", 0x1B},   {"Space", 0x20},  {"PageUp", 0x21},
      {"PageDown", 0x22}, {"End", 0x23},   {"Home", 0x24},   {"Left", 0x25},
      {"Up", 0x26},       {"Right", 0x27}, {"Down", 0x28},   {"Print Screen", 0x2C},
      {"Delete", 0x2E},   {"Win", 0x5B},   {"Option", 0x5D},
  };
  ASSERT_EQ(expected.size(), 79u);
  // Equal sizes, distinct names and the lookup of every expected name together prove the table
  // holds exactly these keys. A key added to the table fails here until it is listed above.
  ASSERT_EQ(ScriptKeyTable().size(), 79u);
  std::set<std::string> names;
  for (const ScriptKey& key : ScriptKeyTable()) names.emplace(key.name);
  EXPECT_EQ(names.size(), 79u) << "no name twice";
  for (const KeyCase& key : expected) {
    SCOPED_TRACE(key.name);
    EXPECT_EQ(ScriptKeyCode(key.name), key.code);
    EXPECT_EQ(names.count(key.name), 1u);
  }
}

TEST(KeyTable, DisplayNamesMapAndEverythingElseIsUnknown) {
  // Only the exact display form is mapped. Lookup is case-sensitive and trims nothing, so "a", "
  // A" and a display name without its closing bracket all give 0.
  const std::vector<KeyCase> cases = {
      {"Enter(回车)", 0x0D},
      {"Space(空格)", 0x20},
      {"Up(↑)", 0x26},
      {"Down(↓)", 0x28},
      {"Left(←)", 0x25},
      {"Right(→)", 0x27},
      {"a", 0},
      {"back", 0},
      {"ENTER", 0},
      {"f1", 0},
      {"F13", 0},
      {"", 0},
      {" A", 0},
      {"A ", 0},
      {"PrintScreen", 0},
      {"Enter(回车", 0},
      {"回车", 0},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ScriptKeyCode(c.name), c.code);
  }
  EXPECT_EQ(MapDisplayName("Right(→)"), "Right");
  // Text that is no display name comes back unchanged, here because of its small "r".
  EXPECT_EQ(MapDisplayName("right(→)"), "right(→)");
}

// Every name the key drop-downs offer is a key a script line can press.
TEST(KeyTable, EveryKeyTheEditorsOfferHasACode) {
  // The lists may hold display names such as "Up(↑)", so this also fails when a name is offered
  // without its mapping.
  for (const auto* list : {&EditorKeyItems(), &TestKeyItems()}) {
    for (const std::string& name : *list) EXPECT_NE(ScriptKeyCode(name), 0) << name;
  }
}

}  // namespace
}  // namespace qs
