#pragma once

#include "runner/step_table.h"

namespace qs {

// Adds the colour-check and find-picture steps to the runner's table.
void RegisterWatchSteps(StepTable& table);

}  // namespace qs
