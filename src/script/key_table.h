#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qs {

struct ScriptKey {
  std::string_view name;
  int code;  // Windows virtual-key code
};

// The 79 key names a script may use, case-sensitive, with their virtual-key codes.
const std::vector<ScriptKey>& ScriptKeyTable();

// The editors' display names ("Enter(回车)", "Space(空格)", "Up(↑)", "Down(↓)", "Left(←)",
// "Right(→)") stand for plain key names; any other text is returned unchanged.
std::string MapDisplayName(std::string_view name);

// Code of a key name after the display-name mapping; 0 for a name the table lacks.
int ScriptKeyCode(std::string_view name);

}  // namespace qs
