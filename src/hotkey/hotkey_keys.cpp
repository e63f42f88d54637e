#include "hotkey/hotkey_keys.h"

#include <string>
#include <vector>

#include "core/ascii_case.h"

namespace qs {

namespace {

struct KeyName {
  std::string name;  // lower case
  int code;
};

// Every name a hotkey's main key may have, in the order they are tried. "\\" is two backslash
// characters, as stored hotkeys have always named that key.
const std::vector<KeyName>& KeyNames() {
  static const std::vector<KeyName> names = [] {
    std::vector<KeyName> table;
    for (int i = 0; i < 10; ++i) table.push_back({std::string(1, static_cast<char>('0' + i)), 0x30 + i});
    for (int i = 0; i < 26; ++i) table.push_back({std::string(1, static_cast<char>('a' + i)), 0x41 + i});
    for (int i = 1; i <= 12; ++i) {
      std::string name = "f";  // appended: GCC 12 at -O3 takes "f" + a temporary for an overlapping copy
      name += std::to_string(i);
      table.push_back({name, 0x70 + i - 1});
    }
    table.insert(table.end(), {
                                  {"-", 0xBD},      {"=", 0xBB},    {"[", 0xDB},     {"]", 0xDD},      {"\\\\", 0xDC},
                                  {";", 0xBA},      {",", 0xBC},    {".", 0xBE},     {"/", 0xBF},      {"~", 0xC0},
                                  {"back", 0x08},   {"tab", 0x09},  {"enter", 0x0D}, {"shift", 0x10},  {"ctrl", 0x11},
                                  {"alt", 0x12},    {"cap", 0x14},  {"esc", 0x1B},   {"space", 0x20},  {"pgup", 0x21},
                                  {"pgdn", 0x22},   {"end", 0x23},  {"home", 0x24},  {"left", 0x25},   {"up", 0x26},
                                  {"right", 0x27},  {"down", 0x28}, {"print", 0x2C}, {"delete", 0x2E}, {"win", 0x5B},
                                  {"option", 0x5D},
                              });
    return table;
  }();
  return names;
}

}  // namespace

int HotkeyKeyCode(std::string_view name) {
  const std::string key = AsciiLower(name);
  for (const KeyName& entry : KeyNames()) {
    if (entry.name == key) return entry.code;
  }
  return 0;
}

}  // namespace qs
