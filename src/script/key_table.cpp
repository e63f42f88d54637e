/*
 * Holds the key names and their codes in one table, built on first use, and looks names up in it.
 * A lookup first turns a display name into its plain name, then scans the table from the start for
 * an exact match. The names are views of string literals, so they stay valid for the whole
 * program.
 */
#include "script/key_table.h"

#include <array>
#include <utility>

namespace qs {

namespace {

std::vector<ScriptKey> BuildTable() {
  std::vector<ScriptKey> table;
  static constexpr std::array<std::string_view, 10> kDigits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  // A digit's code is 0x30 plus its value, so "7" gets 0x37; "0" is added after "9", which fixes
  // the table's order.
  for (int i = 1; i <= 9; ++i) table.push_back({kDigits[static_cast<std::size_t>(i)], 0x30 + i});
  table.push_back({"0", 0x30});
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // Codes follow the alphabet from 0x41: "C" is at index 2 and gets 0x43.
  for (std::size_t i = 0; i < kLetters.size(); ++i)
    table.push_back({kLetters.substr(i, 1), 0x41 + static_cast<int>(i)});
  static constexpr std::array<std::string_view, 12> kFunctionKeys = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                                     "F7", "F8", "F9", "F10", "F11", "F12"};
  // Index 0 is F1, so F12 at index 11 gets 0x7B.
  for (std::size_t i = 0; i < kFunctionKeys.size(); ++i)
    table.push_back({kFunctionKeys[i], 0x70 + static_cast<int>(i)});
  const ScriptKey others[] = {
      {"[", 0xDB},        {"]", 0xDD},     {"\\", 0xDC},     {";", 0xBA},
      {",", 0xBC},        {".", 0xBE},     {"/", 0xBF},      {"-", 0xBD},
      {"=", 0xBB},        {"`", 0xC0},     {"Back", 0x08},   {"Tab", 0x09},
      {"Enter", 0x0D},    {"Shift", 0x10}, {"Ctrl", 0x11},   {"Alt", 0x12},
      {"Cap", 0x14},      {"Esc", 0x1B},   {"Space", 0x20},  {"PageUp", 0x21},
      {"PageDown", 0x22}, {"End", 0x23},   {"Home", 0x24},   {"Left", 0x25},
      {"Up", 0x26},       {"Right", 0x27}, {"Down", 0x28},   {"Print Screen", 0x2C},
      {"Delete", 0x2E},   {"Win", 0x5B},   {"Option", 0x5D},
  };
  table.insert(table.end(), std::begin(others), std::end(others));
  return table;
}

}  // namespace

const std::vector<ScriptKey>& ScriptKeyTable() {
  // Initialised once even when several threads call first, and never changed afterwards, so the
  // returned reference can be shared.
  static const std::vector<ScriptKey> table = BuildTable();
  return table;
}

std::string MapDisplayName(std::string_view name) {
  static constexpr std::pair<std::string_view, std::string_view> kDisplayNames[] = {
      {"Enter(回车)", "Enter"}, {"Space(空格)", "Space"}, {"Up(↑)", "Up"},
      {"Down(↓)", "Down"},      {"Left(←)", "Left"},      {"Right(→)", "Right"},
  };
  // The whole text must match; a plain "Enter" falls through and comes back as it is.
  for (const auto& [display, plain] : kDisplayNames) {
    if (name == display) return std::string(plain);
  }
  return std::string(name);
}

int ScriptKeyCode(std::string_view name) {
  const std::string plain = MapDisplayName(name);
  for (const ScriptKey& key : ScriptKeyTable()) {
    if (key.name == plain) return key.code;
  }
  // No table entry has code 0, so 0 cannot be mistaken for a key.
  return 0;
}

}  // namespace qs
