/*
 * Holds the fixed table of hotkeys and turns a stored setting into the two forms the program
 * needs: modifier flags for registration and text for captions. Both forms look the modifier index
 * up in the same small table, so what a caption shows agrees with what is registered.
 */
#include "hotkey/hotkey_settings.h"

#include <optional>

#include "automation/platform_services.h"
#include "core/control_names.h"
#include "core/number_text.h"

namespace qs {

namespace {

struct Modifier {
  int flags;
  std::string_view prefix;
};

// By the index of the hotkey window's modifier drop-down ("无", "Ctrl", "Shift", "Alt").
constexpr std::array<Modifier, 4> kModifiers{{
    {kHotkeyNoModifier, ""},
    {kHotkeyCtrl, "Ctrl+"},
    {kHotkeyShift, "Shift+"},
    {kHotkeyAlt, "Alt+"},
}};

// Accepts negative and too large numbers, since the index may come straight from config.ini: 2
// gives Shift, while -1 and 4 both give the first entry.
const Modifier& ModifierOf(int index) {
  return index >= 0 && index < static_cast<int>(kModifiers.size()) ? kModifiers[static_cast<std::size_t>(index)]
                                                                   : kModifiers[0];
}

}  // namespace

const std::array<HotkeyRow, kHotkeyCommandCount>& HotkeyTable() {
  static const std::array<HotkeyRow, kHotkeyCommandCount> table{{
      {HotkeyCommand::StopAll, "全停快捷键", control::组合框_全停快捷功能键, control::编辑框_全停主热键, {1, "F9"}},
      {HotkeyCommand::Script, "脚本快捷键", control::组合框_脚本快捷功能键, control::编辑框_脚本主热键, {1, "F10"}},
      {HotkeyCommand::ColourMonitor,
       "找色快捷键",
       control::组合框_找色快捷功能键,
       control::编辑框_找色主热键,
       {1, "F11"}},
      {HotkeyCommand::PictureMonitor,
       "找图快捷键",
       control::组合框_找图快捷功能键,
       control::编辑框_找图主热键,
       {1, "F12"}},
      {HotkeyCommand::SingleStep,
       "单步脚本快捷键",
       control::组合框_脚本调试快捷键,
       control::编辑框_脚本调试主热键,
       {0, "F10"}},
      {HotkeyCommand::AdvancedSingleStep,
       "高级单步脚本快捷键",
       control::组合框_高级脚本调试快捷键,
       control::编辑框_高级脚本调试主热键,
       {0, "F11"}},
  }};
  return table;
}

// Uses the command's number as the index, so a row placed out of enum order would give a command
// another one's section and fallback.
const HotkeyRow& HotkeyRowOf(HotkeyCommand command) { return HotkeyTable()[static_cast<std::size_t>(command)]; }

HotkeySetting ReadHotkeySetting(const IniDocument& file, const HotkeyRow& row) {
  const std::optional<std::string> key = file.Value(row.section, kHotkeyMainKey);
  if (!key || key->empty()) return row.fallback;
  return {ReadTruncatedInt(file.Value(row.section, kHotkeyModifierKey).value_or("")), *key};
}

int HotkeyModifierFlags(int modifier) { return ModifierOf(modifier).flags; }

std::string HotkeyDisplayText(const HotkeySetting& setting) {
  std::string text(ModifierOf(setting.modifier).prefix);
  // Bytes outside a to z pass through unchanged, non-ASCII ones included; modifier 2 with "pgup"
  // gives "Shift+PGUP".
  for (char c : setting.key) text += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  return text;
}

}  // namespace qs
