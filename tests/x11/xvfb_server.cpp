#include "x11/xvfb_server.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

namespace qs::testing_x11 {

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path == nullptr ? "/usr/bin:/bin" : path);
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (access((folder + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

XvfbServer::XvfbServer(int width, int height) {
  if (!OnPath("Xvfb")) {
    why_ = "Xvfb is not installed (scripts/install-deps installs it)";
    return;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    why_ = "no pipe";
    return;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const std::string fd_text = std::to_string(fds[1]);
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    // Its chatter would bury the test output.
    freopen("/dev/null", "w", stderr);
    const char* args[] = {"Xvfb",         "-displayfd", fd_text.c_str(), "-screen", "0",
                          screen.c_str(), "-nolisten",  "tcp",           nullptr};
    execvp("Xvfb", const_cast<char* const*>(args));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  pollfd waiting{fds[0], POLLIN, 0};
  while (number.find('\n') == std::string::npos && poll(&waiting, 1, 20000) > 0) {
    char buffer[32];
    const ssize_t got = read(fds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    number.append(buffer, static_cast<std::size_t>(got));
  }
  close(fds[0]);
  const std::size_t end = number.find('\n');
  if (end == std::string::npos || end == 0) {
    why_ = "Xvfb did not report a display number";
    return;
  }
  // Built in a fresh string: GCC 12 at -O3 warns falsely (-Wrestrict) on `display_ = ":" + ...`.
  std::string display(1, ':');
  display.append(number, 0, end);
  display_ = std::move(display);
}

XvfbServer::~XvfbServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

}  // namespace qs::testing_x11
