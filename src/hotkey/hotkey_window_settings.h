#pragma once

#include <filesystem>
#include <string>

#include "core/control_model.h"

namespace qs {

// Moves the six hotkeys between config.ini and the hotkey window's controls ("快捷键窗口":
// one modifier drop-down and one key box per hotkey).

// Selects each modifier and fills each key box from the file; a hotkey whose "主键" is empty
// or missing shows its fallback (Ctrl+F9 for stop-all, ...). A modifier index that names no
// item selects "无". A file that does not exist or cannot be read shows the six fallbacks.
void LoadHotkeyWindow(const std::filesystem::path& config, ControlModel& hotkey_controls);

// Writes, for each hotkey, "功能键" = the selected index of its drop-down in decimal and
// "主键" = the key box's text as typed, in one atomic replacement of the file. Everything else
// in the file (other sections and keys, comments, blank lines) stays as it was. On failure (a
// read-only file, a file that cannot be read, a folder that cannot take the new file) the old
// file is left exactly as it was and `error`, when given, names the file and why. A file that
// loading refused fails too, unless `replace_refused` (see SaveSettings).
bool SaveHotkeyWindow(const std::filesystem::path& config, const ControlModel& hotkey_controls,
                      std::string* error = nullptr, bool replace_refused = false);

// What the hotkey window's "保存" writes: the main window's settings first, then the six
// hotkeys. Stops at the first failure (the hotkeys are not written when the main settings
// could not be). The caller registers the hotkeys anew afterwards (ProgramHotkeys).
bool SaveSettingsAndHotkeys(const std::filesystem::path& config, const ControlModel& main_controls,
                            const ControlModel& hotkey_controls, std::string* error = nullptr,
                            bool replace_refused = false);

}  // namespace qs
