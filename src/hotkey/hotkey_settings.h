#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/ini_document.h"

namespace qs {

// The six commands a global hotkey can start, in the order they are registered.
enum class HotkeyCommand {
  StopAll,
  Script,
  ColourMonitor,
  PictureMonitor,
  SingleStep,
  AdvancedSingleStep,
};

inline constexpr std::size_t kHotkeyCommandCount = 6;

// One hotkey as config.ini stores it: the modifier index of the hotkey window's drop-down
// (0 none, 1 Ctrl, 2 Shift, 3 Alt) and the main key's name as typed.
struct HotkeySetting {
  int modifier = 0;
  std::string key;
  bool operator==(const HotkeySetting&) const = default;
};

// What the program knows of one hotkey: its section in config.ini (keys "功能键" and "主键"),
// its two boxes in the hotkey window, and the hotkey it has while "主键" is empty.
struct HotkeyRow {
  HotkeyCommand command;
  std::string_view section;
  std::string_view modifier_combo;
  std::string_view key_edit;
  HotkeySetting fallback;
};

// The six rows, in the order of HotkeyCommand.
const std::array<HotkeyRow, kHotkeyCommandCount>& HotkeyTable();
const HotkeyRow& HotkeyRowOf(HotkeyCommand command);

inline constexpr std::string_view kHotkeyModifierKey = "功能键";
inline constexpr std::string_view kHotkeyMainKey = "主键";

// The row's hotkey in `file`: "功能键" as a truncated number, "主键" as stored. An empty or
// missing "主键" gives the row's fallback, whatever "功能键" says.
HotkeySetting ReadHotkeySetting(const IniDocument& file, const HotkeyRow& row);

// The registration's modifier flags (HotkeyModifier) of a modifier index; an index that names
// no item of the drop-down means no modifier.
int HotkeyModifierFlags(int modifier);
// "Ctrl+F10", "F10", "Shift+A": the modifier's prefix and the key in ASCII upper case. An
// index that names no item has no prefix, as it has no modifier.
std::string HotkeyDisplayText(const HotkeySetting& setting);

}  // namespace qs
