#pragma once

#include <string>

#include "automation/automation_plugin.h"

namespace qs {

struct ProbeResult {
  int x = -1;
  int y = -1;
};

// Looks for `colour` in the 3 x 3 pixels centred on (x, y), from the centre outward, and returns
// where the automation object found it ((-1, -1) when it did not).
ProbeResult MatchPointColour(AutomationPlugin& plugin, int x, int y, const std::string& colour, double similarity);

}  // namespace qs
