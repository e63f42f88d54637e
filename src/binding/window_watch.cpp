#include "binding/window_watch.h"

namespace qs {

bool WatchBoundWindowTick(AutomationPlugin& plugin, WindowHandle window) {
  if (window != 0 && plugin.GetWindowState(window, 0) == 0) return false;
  if (plugin.GetWindowState(window, 3) == 1) plugin.SetWindowState(window, 5);
  return true;
}

}  // namespace qs
