#pragma once

#include "core/control_model.h"

namespace qs {

// What a click on any of the eight condition check boxes does (选择框_找色条件1 … 4,
// 选择框_找图条件1 … 4): every row, colour 1 to 4 then picture 1 to 4, has its controls enabled
// and its labels 标签_…执行N and 标签_…循环N drawn black when its box is ticked, and its controls
// disabled and those labels grey when it is not. Also right after the settings are loaded.
void RefreshConditionRows(ControlModel& controls);

}  // namespace qs
