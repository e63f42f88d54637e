#pragma once

#include <string>
#include <vector>

namespace qs {

// The 81 key names of the editors' key drop-downs and the monitors' trigger keys, in the
// order the user sees them. Each is a script key name or one of its display names
// ("Enter(回车)" stands for Enter); "," appears twice, as the list always had it.
const std::vector<std::string>& EditorKeyItems();

// The same 81 names for the mode test's key drop-down, with the function keys moved ahead of
// the digits so that item 8, which start-up selects, is "F2".
const std::vector<std::string>& TestKeyItems();

}  // namespace qs
