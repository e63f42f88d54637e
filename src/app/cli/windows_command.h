#pragma once

namespace qs {

// `qingsuo windows`: id, geometry and title of every top-level window of the display.
int ListWindowsCommand();

}  // namespace qs
