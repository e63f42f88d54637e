#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/cli/cli_options.h"
#include "automation/platform_services.h"

namespace qs {

// The desktop a command works on and the window it binds: the X server named by $DISPLAY, or
// the simulated desktop with one window for a dry run.
struct DesktopConnection {
  std::shared_ptr<PlatformServices> platform;
  WindowHandle window = 0;
};

// Connects and finds the window the options name; null with a readable reason otherwise. With
// --wait it looks again until the window is there and shown or the time is up; `interrupted`
// cuts the wait short (null with no reason then).
std::unique_ptr<DesktopConnection> ConnectDesktop(const RunOptions& options, std::string& error,
                                                  const std::function<bool()>& interrupted);

// The X server named by $DISPLAY; null with a readable reason when it cannot be reached.
std::shared_ptr<PlatformServices> ConnectDisplay(std::string& error);

}  // namespace qs
