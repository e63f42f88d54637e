#pragma once

#include <vector>

#include "core/control_model.h"

namespace qs::test {

// The main window's settings controls with the kinds, items and form defaults the settings
// file expects, plus the display mode drop-down (组合框_色图模式), which is not stored. Built
// here so the settings tests stand on their own; MainWindowControls() can take its place.
std::vector<ControlSpec> SettingsControls();

}  // namespace qs::test
