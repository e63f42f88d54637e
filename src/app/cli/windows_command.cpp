/*
 * Prints one tab-separated line per top-level window to standard output; if the display cannot be
 * reached, the error goes to standard error and the exit status is 1.
 */
#include "app/cli/windows_command.h"

#include <cstdio>
#include <iostream>

#include "app/cli/desktop_connection.h"

namespace qs {

int ListWindowsCommand() {
  std::string error;
  auto platform = ConnectDisplay(error);
  if (!platform) {
    std::cerr << "qingsuo: " << error << "\n";
    return 1;
  }
  for (WindowHandle window : platform->TopLevelWindows()) {
    const auto rect = platform->WindowRect(window);
    if (!rect) continue;  // gone meanwhile
    // The handle appears twice, in decimal and in hexadecimal.
    std::printf("%u\t0x%08x\t%d,%d\t%dx%d\t%s\n", window, window, rect->x, rect->y, rect->width, rect->height,
                platform->WindowTitle(window).c_str());
  }
  return 0;
}

}  // namespace qs
