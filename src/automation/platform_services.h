#pragma once

#include <functional>
#include <memory>

#include "automation/automation_plugin.h"

namespace qs {

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

// What the program needs from the desktop beside the automation object. Each backend
// (X11, simulated) gives one.
class PlatformServices {
 public:
  virtual ~PlatformServices() = default;

  // A new automation object; it acts on the current binding once bound.
  virtual std::shared_ptr<AutomationPlugin> CreateAutomation() = 0;
  virtual ScreenPoint CursorPosition() = 0;
  // The deepest visible window under a screen point; 0 when there is none.
  virtual WindowHandle WindowFromPoint(ScreenPoint point) = 0;
};

}  // namespace qs
