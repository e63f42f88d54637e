#pragma once

#include <filesystem>

#include "automation/platform_services.h"
#include "runner/alarm_sound.h"

namespace qs {

// The program with its windows, on a desktop that is already connected: builds the Qt
// application (window class "TXGuiFoundation"), runs the start-up sequence and the event loop
// until the main window closes or SIGINT, SIGTERM or SIGHUP arrive, and shuts down: every
// worker stopped and joined, the window unbound, nothing saved. Returns the exit status: 0, or
// 128 + the signal that ended it.
int RunGui(int& argc, char** argv, PlatformServices& platform, SoundPlayer& sound,
           const std::filesystem::path& data_folder);

}  // namespace qs
