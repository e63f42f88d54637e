/*
 * Gives a run its desktop and the window to bind. For a dry run ConnectDesktop builds a simulated
 * desktop; otherwise it reaches the X server through ConnectDisplay and asks FindWindow for the
 * target, once or again and again until a deadline. A handle of 0 means "not found" between the
 * two.
 */
#include "app/cli/desktop_connection.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <thread>

#include "app/cli/cli_messages.h"
#include "automation/sim/simulated_desktop.h"
#include "automation/x11/x11_connection.h"
#include "automation/x11/x11_platform.h"

namespace qs {

std::shared_ptr<PlatformServices> ConnectDisplay(std::string& error) {
  const char* name = std::getenv("DISPLAY");
  // Set before connecting, so the announcer is already in place when a connection exists.
  x11::SetConnectionLostAnnouncer(AnnounceDisplayLost);
  auto platform = x11::X11Platform::Connect();
  if (!platform) {
    error =
        std::string("cannot open the X display '") + (name ? name : "") + "' (is $DISPLAY set and the server running?)";
  }
  return platform;
}

namespace {

std::string WindowName(WindowHandle window) {
  std::ostringstream text;
  // std::hex affects only what follows it, so 26 gives "window 26 (0x1a)".
  text << "window " << window << " (0x" << std::hex << window << ")";
  return text.str();
}

// The window the options name, as things are now; 0 when there is none, or, with `shown`,
// none that is shown (mapped, with all its ancestors) yet.
WindowHandle FindWindow(PlatformServices& platform, const RunOptions& options, AutomationPlugin* shown) {
  const auto usable = [shown](WindowHandle window) { return shown == nullptr || shown->GetWindowState(window, 2); };
  // The rectangle is asked for only to learn whether the window exists.
  if (options.window) return platform.WindowRect(*options.window) && usable(*options.window) ? *options.window : 0;
  WindowHandle found = 0;
  for (WindowHandle window : platform.TopLevelWindows()) {
    if (platform.WindowTitle(window) != options.window_title || !usable(window)) continue;
    // The search goes on after the first match just to notice a second, then stops, so the warning
    // comes at most once per search.
    if (found != 0) {
      std::cerr << "qingsuo: several windows are titled '" << options.window_title << "'; binding the first, " << found
                << "\n";
      break;
    }
    found = window;
  }
  return found;
}

}  // namespace

std::unique_ptr<DesktopConnection> ConnectDesktop(const RunOptions& options, std::string& error,
                                                  const std::function<bool()>& interrupted) {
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
  if (!options.wait_seconds) {
    connection->window = FindWindow(platform, options, nullptr);
  } else {
    // Looked for again every 50 ms: a window that a script or a desktop starts just before
    // the run is bound as soon as it shows, and Ctrl+C ends the wait at once.
    const std::shared_ptr<AutomationPlugin> shown = platform.CreateAutomation();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(*options.wait_seconds);
    for (;;) {
      if (interrupted()) return nullptr;
      connection->window = FindWindow(platform, options, shown.get());
      // The time is checked after the search, so `--wait 0` still looks once and a window that
      // appears during the last sleep is still found.
      if (connection->window != 0 || std::chrono::steady_clock::now() >= deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  if (connection->window != 0) return connection;
  std::string waited;
  if (options.wait_seconds) {
    waited = " within ";
    waited += std::to_string(*options.wait_seconds);
    waited += " s";
  }
  // With an id of 26 and a wait of 5 the parts read "there was no shown window 26 (0x1a) on this
  // display within 5 s".
  if (options.window) {
    error = options.wait_seconds ? "there was no shown " : "there is no ";
    error += WindowName(*options.window);
    error += " on this display";
  } else {
    error = options.wait_seconds ? "no shown top-level window was titled '" : "no top-level window is titled '";
    error += options.window_title;
    error += "'";
  }
  error += waited;
  error += "; `qingsuo windows` lists them";
  return nullptr;
}

}  // namespace qs
