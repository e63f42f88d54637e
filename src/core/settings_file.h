#pragma once

#include <filesystem>
#include <string>

#include "core/control_model.h"
#include "core/ini_file.h"

namespace qs {

// Moves the main window's settings between config.ini and the controls, walking SettingsTable().

// Reads the file once and sets every control of the table; a key the file lacks empties an edit
// box, selects item 0, unticks a check box and unselects a radio button. A stored index that is
// not an item of the drop-down (no leading number, negative, too large) selects item 0. The loop
// count and time are read only when their 选择 is "1". A file that does not exist, cannot be
// read or is refused (too large, in no known encoding: `refusal` says which) loads nothing
// (false) and every control keeps its value; a read-only file loads.
bool LoadSettings(const std::filesystem::path& path, ControlModel& controls, IniRefusal* refusal = nullptr);

// Writes every entry of the table in one atomic replacement of the file; sections, keys,
// comments and blank lines the table does not know stay where they are, and a section the file
// lacks is added after the one that precedes it in the table. A loop count or time whose radio
// button is not selected is not written, so the stored one survives. Edit texts are stored on
// one line: CR LF and LF become a blank, a lone CR is dropped.
// On failure (a read-only file, a file that cannot be read, a folder that cannot take the new
// file) the old file is left exactly as it was and `error`, when given, names the file and why.
// A file that loading refused is such a failure too, unless `replace_refused` says the user
// chose to replace it with the settings alone.
bool SaveSettings(const std::filesystem::path& path, const ControlModel& controls, std::string* error = nullptr,
                  bool replace_refused = false);

}  // namespace qs
