#include "app/cli/desktop_connection.h"

#include <cstdlib>
#include <iostream>
#include <sstream>

#include "app/cli/cli_messages.h"
#include "automation/sim/simulated_desktop.h"
#include "automation/x11/x11_connection.h"
#include "automation/x11/x11_platform.h"

namespace qs {

std::shared_ptr<PlatformServices> ConnectDisplay(std::string& error) {
  const char* name = std::getenv("DISPLAY");
  x11::SetConnectionLostAnnouncer(AnnounceDisplayLost);
  auto platform = x11::X11Platform::Connect();
  if (!platform) {
    error =
        std::string("cannot open the X display '") + (name ? name : "") + "' (is $DISPLAY set and the server running?)";
  }
  return platform;
}

std::unique_ptr<DesktopConnection> ConnectDesktop(const RunOptions& options, std::string& error) {
  auto connection = std::make_unique<DesktopConnection>();
  if (options.dry_run) {
    auto desktop = std::make_shared<SimulatedDesktop>();
    connection->window = desktop->AddWindow("模拟窗口", {100, 100, 800, 600});
    connection->platform = desktop;
    return connection;
  }
  connection->platform = ConnectDisplay(error);
  if (!connection->platform) return nullptr;
  PlatformServices& platform = *connection->platform;
  if (options.window) {
    if (!platform.WindowRect(*options.window)) {
      std::ostringstream text;
      text << "there is no window " << *options.window << " (0x" << std::hex << *options.window
           << ") on this display; `qingsuo windows` lists them";
      error = text.str();
      return nullptr;
    }
    connection->window = *options.window;
    return connection;
  }
  for (WindowHandle window : platform.TopLevelWindows()) {
    if (platform.WindowTitle(window) != options.window_title) continue;
    if (connection->window != 0) {
      std::cerr << "qingsuo: several windows are titled '" << options.window_title << "'; binding the first, "
                << connection->window << "\n";
      break;
    }
    connection->window = window;
  }
  if (connection->window == 0) {
    error = "no top-level window is titled '" + options.window_title + "'; `qingsuo windows` lists them";
    return nullptr;
  }
  return connection;
}

}  // namespace qs
