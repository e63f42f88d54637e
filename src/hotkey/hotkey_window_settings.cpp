/*
 * Carries the hotkeys between config.ini and the hotkey window's controls, walking the same table
 * in both directions. Loading goes through ReadHotkeySetting, so the window shows the same
 * fallbacks that registration uses. Saving reads the whole document, changes the hotkey entries in
 * memory and writes it back once, after the last row.
 */
#include "hotkey/hotkey_window_settings.h"

#include <optional>

#include "core/ini_file.h"
#include "core/settings_file.h"
#include "hotkey/hotkey_settings.h"

namespace qs {

namespace {

// Returns false so that callers can report and leave in one statement.
bool Fail(std::string* error, const std::filesystem::path& path, const std::string& reason) {
  if (error != nullptr) *error = "cannot save the hotkeys to " + path.string() + ": " + reason;
  return false;
}

}  // namespace

void LoadHotkeyWindow(const std::filesystem::path& config, ControlModel& hotkey_controls) {
  const IniDocument file = ReadIniDocument(config).value_or(IniDocument{});
  for (const HotkeyRow& row : HotkeyTable()) {
    const HotkeySetting setting = ReadHotkeySetting(file, row);
    const std::string combo(row.modifier_combo);
    const int items = static_cast<int>(hotkey_controls.State(combo).items.size());
    // An index outside the list, such as 7 with four items, selects item 0, matching the lack of a
    // modifier when it is registered.
    hotkey_controls.SetSelectedIndex(combo, setting.modifier >= 0 && setting.modifier < items ? setting.modifier : 0);
    hotkey_controls.SetText(std::string(row.key_edit), setting.key);
  }
}

bool SaveHotkeyWindow(const std::filesystem::path& config, const ControlModel& hotkey_controls, std::string* error,
                      bool replace_refused) {
  std::string reason;
  std::optional<IniDocument> file = ReadIniForUpdate(config, &reason, replace_refused);
  if (!file) return Fail(error, config, reason);
  std::string_view previous_section;
  for (const HotkeyRow& row : HotkeyTable()) {
    const std::string modifier = std::to_string(hotkey_controls.SelectedIndex(std::string(row.modifier_combo)));
    const std::string key = hotkey_controls.Text(std::string(row.key_edit));
    // A one-line edit box holds no line break, so Set takes every text it can hold.
    file->Set(row.section, kHotkeyModifierKey, modifier, previous_section);
    file->Set(row.section, kHotkeyMainKey, key, previous_section);
    previous_section = row.section;
  }
  if (!WriteIniDocument(config, *file, &reason)) return Fail(error, config, reason);
  return true;
}

bool SaveSettingsAndHotkeys(const std::filesystem::path& config, const ControlModel& main_controls,
                            const ControlModel& hotkey_controls, std::string* error, bool replace_refused) {
  // The order matters: the second call reads the file again after the first has written it, so the
  // main settings just saved are kept. If the second fails, they stay written.
  return SaveSettings(config, main_controls, error, replace_refused) &&
         SaveHotkeyWindow(config, hotkey_controls, error, replace_refused);
}

}  // namespace qs
