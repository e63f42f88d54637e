#pragma once

#include <string>

#include "automation/automation_plugin.h"

namespace qs {

struct ProbeResult {
  bool found = false;  // false for the not-found answer "-1|-1" and for anything that is not two integers
  int x = -1;
  int y = -1;
};

// Looks for `colour` in the 3 x 3 pixels centred on (x, y), from the centre outward, and returns
// where the automation object found it.
ProbeResult MatchPointColour(AutomationPlugin& plugin, int x, int y, const std::string& colour, double similarity);

// True when the probe found the colour at exactly (x, y). The not-found answer never matches,
// not even for a check at (-1, -1).
bool ProbeMatchesPoint(const ProbeResult& probe, int x, int y);

}  // namespace qs
