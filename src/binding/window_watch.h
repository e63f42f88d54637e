#pragma once

#include "automation/automation_plugin.h"

namespace qs {

// One tick of the bound window's watch: a minimized window is restored; false when the window
// no longer exists (the caller then stops everything and says so).
bool WatchBoundWindowTick(AutomationPlugin& plugin, WindowHandle window);

}  // namespace qs
