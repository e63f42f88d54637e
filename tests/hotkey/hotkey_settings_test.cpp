/*
 * Checks how the stored section of a hotkey command turns into a modifier number and a key, and
 * how that pair then turns into flags and display text. The tests parse short INI texts in memory
 * through Ini, so no settings file is involved. Expectations walk the rows of HotkeyTable by
 * index, which holds only while the table's order equals the numeric order of HotkeyCommand.
 */
#include "hotkey/hotkey_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "automation/platform_services.h"
#include "core/text_encoding.h"
#include "core/window_tables.h"

namespace qs {
namespace {

// A file as the program stores it (GB18030).
IniDocument Ini(const std::string& utf8) { return IniDocument::FromBytes(Utf8ToGb18030(utf8)); }

TEST(HotkeySettings, FallbacksOfAFileWithoutHotkeys) {
  const IniDocument empty;
  const char* expected[] = {"Ctrl+F9", "Ctrl+F10", "Ctrl+F11", "Ctrl+F12", "F10", "F11"};
  // The expected texts are indexed by command number, so a seventh command needs its own entry
  // here, or the loop reads past the array.
  for (std::size_t i = 0; i < kHotkeyCommandCount; ++i) {
    EXPECT_EQ(HotkeyDisplayText(ReadHotkeySetting(empty, HotkeyTable()[i])), expected[i]) << i;
  }
}

TEST(HotkeySettings, RowsNameTheHotkeyWindowsControlsInCommandOrder) {
  const ControlModel window("快捷键窗口", HotkeyWindowSpec().controls);
  for (std::size_t i = 0; i < kHotkeyCommandCount; ++i) {
    const HotkeyRow& row = HotkeyTable()[i];
    EXPECT_EQ(static_cast<std::size_t>(row.command), i);
    // Compares addresses: HotkeyRowOf has to hand out the table's own element, not a copy.
    EXPECT_EQ(&HotkeyRowOf(row.command), &row);
    EXPECT_EQ(window.State(std::string(row.modifier_combo)).kind, ControlKind::Combo) << row.section;
    EXPECT_EQ(window.State(std::string(row.key_edit)).kind, ControlKind::Edit) << row.section;
  }
}

TEST(HotkeySettings, ReadingASection) {
  struct Case {
    const char* file;
    HotkeySetting expected;
  };
  // The key decides. Without one, the whole fallback {1, "F10"} applies, even over a stored
  // modifier 3. With one, the modifier is parsed on its own, so "Ctrl" gives 0 while the key "a"
  // survives.
  const Case cases[] = {
      {"[脚本快捷键]\n功能键=2\n主键=pgup\n", {2, "pgup"}},
      {"[脚本快捷键]\n功能键=3\n主键=\n", {1, "F10"}},  // no key: the modifier goes with it
      {"[脚本快捷键]\n功能键=3\n", {1, "F10"}},
      {"[脚本快捷键]\n主键=a\n", {0, "a"}},  // no modifier stored: none
      {"[脚本快捷键]\n功能键=\n主键=a\n", {0, "a"}},
      {"[脚本快捷键]\n功能键=2.9\n主键=a\n", {2, "a"}},  // truncated
      {"[脚本快捷键]\n功能键= 1x\n主键=a\n", {1, "a"}},  // its leading number
      {"[脚本快捷键]\n功能键=Ctrl\n主键=a\n", {0, "a"}},
      {"[脚本快捷键]\n功能键=7\n主键=a\n", {7, "a"}},  // kept; it means no modifier
      {"[脚本快捷键]\n功能键=-1\n主键=PageUp\n", {-1, "PageUp"}},
      {"[脚本快捷键]\n功能键 = 1 \n主键 = F5 \n", {1, "F5"}},  // blanks around values are not part of them
      {"[找色快捷键]\n功能键=2\n主键=b\n", {1, "F10"}},        // another section
  };
  const HotkeyRow& script = HotkeyRowOf(HotkeyCommand::Script);
  for (const Case& c : cases) {
    const HotkeySetting got = ReadHotkeySetting(Ini(c.file), script);
    EXPECT_EQ(got, c.expected) << c.file << " gave " << got.modifier << " " << got.key;
  }
}

TEST(HotkeySettings, ModifierFlagsAndDisplayText) {
  struct Case {
    HotkeySetting setting;
    int flags;
    const char* text;
  };
  // Flags and text must agree: 4 and -1 give no flag and also no prefix, so {4, "a"} shows as
  // plain "A".
  const Case cases[] = {
      {{0, "F10"}, kHotkeyNoModifier, "F10"},      {{1, "f9"}, kHotkeyCtrl, "Ctrl+F9"},
      {{2, "pgup"}, kHotkeyShift, "Shift+PGUP"},   {{3, "a"}, kHotkeyAlt, "Alt+A"},
      {{4, "a"}, kHotkeyNoModifier, "A"},  // no item of the drop-down: no modifier
      {{-1, "a"}, kHotkeyNoModifier, "A"},         {{1, "\\\\"}, kHotkeyCtrl, "Ctrl+\\\\"},
      {{1, "PageUp"}, kHotkeyCtrl, "Ctrl+PAGEUP"},  // unknown keys are shown as typed, upper-cased
      {{1, "é中z"}, kHotkeyCtrl, "Ctrl+é中Z"},      // ASCII letters only
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HotkeyModifierFlags(c.setting.modifier), c.flags) << c.setting.modifier;
    EXPECT_EQ(HotkeyDisplayText(c.setting), c.text);
  }
}

}  // namespace
}  // namespace qs
