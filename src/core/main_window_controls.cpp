/*
 * Borrows the main window's rows from its window table, without copying them.
 */
#include "core/main_window_controls.h"

#include "core/window_tables.h"

namespace qs {

const std::vector<ControlSpec>& MainWindowControls() { return MainWindowSpec().controls; }

}  // namespace qs
