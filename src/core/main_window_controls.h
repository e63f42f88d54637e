#pragma once

#include <vector>

#include "core/control_model.h"

namespace qs {

// The main window's controls with their kinds and form defaults. The runner, the settings
// file and the Qt window all walk this one table.
const std::vector<ControlSpec>& MainWindowControls();

// Items of the mode drop-downs, shared by the settings file and the binding.
const std::vector<std::string>& MouseModeItems();
const std::vector<std::string>& KeyboardModeItems();
const std::vector<std::string>& TextModeItems();

}  // namespace qs
