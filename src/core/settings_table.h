#pragma once

#include <string>
#include <vector>

#include "core/control_model.h"

namespace qs {

// One entry of config.ini and the main-window control it holds. `kind` follows from the
// control's name (编辑框_ edit, 组合框_ drop-down, 选择框_ check box, 单选框_ radio button)
// and fixes how the value is stored:
//   edit box      its text
//   drop-down     the selected item's 0-based index in decimal
//   check box     "0" when ticked, "1" when not (the reverse of the radio buttons; files rely on it)
//   radio button  "1" when selected, "0" when not
// `chosen_by` names a radio button for the loop count and loop time: their value is written
// only while that button is selected and read only when its stored value is "1".
struct SettingsRow {
  std::string section;
  std::string key;
  std::string control;
  ControlKind kind = ControlKind::Edit;
  std::string chosen_by;
};

// Every entry of the main window's settings in the order they are read and written. The
// hotkey sections of the same file are not part of it.
const std::vector<SettingsRow>& SettingsTable();

// The kind a control's name gives it; std::invalid_argument for a name of another kind.
ControlKind SettingsKindOf(const std::string& control);

}  // namespace qs
