#pragma once

#include <vector>

#include "core/control_items.h"  // the mode items, which the settings file and the binding share
#include "core/control_model.h"

namespace qs {

// The main window's controls with their kinds and form defaults: the rows of MainWindowSpec().
// The runner, the settings file and the Qt window all walk this one table.
const std::vector<ControlSpec>& MainWindowControls();

}  // namespace qs
