#pragma once

namespace qs {

// Makes the program's windows (ControlWindow) known to screen readers as windows: role frame
// (window), or dialog while the window is modal, named by its title. Qt reports a plain
// top-level widget as a filler without a name, which screen readers skip. Safe to call more
// than once; the windows call it themselves.
void InstallWindowAccessibility();

}  // namespace qs
