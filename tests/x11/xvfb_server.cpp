#include "x11/xvfb_server.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

namespace qs::testing_x11 {

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path == nullptr ? "/usr/bin:/bin" : path);
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (access((folder + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

namespace {

// The manager's defaults, whatever the user's own configuration says; one desktop, and no
// focus given to new windows, so that a test's windows change focus only when it says so.
constexpr const char* kOpenboxConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>no</focusNew><followMouse>no</followMouse></focus>
  <desktops><number>1</number></desktops>
</openbox_config>
)";

// True once a window manager manages new windows: it has put WM_STATE on a probe window that
// was mapped. (It announces itself on the root before it reads map requests, and a request
// made in between is lost, so the probe maps again until one is honoured.)
bool WindowManagerManages(const std::string& display_name) {
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return false;
  const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  const Atom wm_state = XInternAtom(display, "WM_STATE", False);
  bool managed = false;
  for (int attempt = 0; attempt < 10 && !managed; ++attempt) {
    XUnmapWindow(display, probe);
    XMapWindow(display, probe);
    XSync(display, False);
    for (int poll = 0; poll < 25 && !managed; ++poll) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      Atom type = None;
      int format = 0;
      unsigned long count = 0;
      unsigned long remaining = 0;
      unsigned char* data = nullptr;
      managed = XGetWindowProperty(display, probe, wm_state, 0, 2, False, wm_state, &type, &format, &count, &remaining,
                                   &data) == Success &&
                count > 0;
      if (data != nullptr) XFree(data);
    }
  }
  XDestroyWindow(display, probe);
  XCloseDisplay(display);
  return managed;
}

}  // namespace

XvfbServer::XvfbServer(int width, int height, const std::string& window_manager) {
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
    // A test that dies (a sanitizer abort) must not leave its server behind, holding the test
    // runner's output pipe open until the runner's time-out.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Its chatter would bury the test output.
    freopen("/dev/null", "w", stdout);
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
  if (!window_manager.empty()) StartWindowManager(window_manager);
}

void XvfbServer::StartWindowManager(const std::string& name) {
  const std::string display = display_;
  display_.clear();  // until the manager is up
  if (name != "openbox") {
    why_ = "unknown window manager '" + name + "' (the tests know openbox)";
    return;
  }
  if (!OnPath("openbox")) {
    why_ = "openbox is not installed (scripts/install-deps installs it)";
    return;
  }
  char config_template[] = "/tmp/qingsuo-openbox-XXXXXX";
  const int config_fd = mkstemp(config_template);
  if (config_fd < 0) {
    why_ = "no temporary file for the openbox configuration";
    return;
  }
  close(config_fd);
  config_file_ = config_template;
  std::ofstream(config_file_) << kOpenboxConfig;
  window_manager_pid_ = fork();
  if (window_manager_pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    setenv("DISPLAY", display.c_str(), 1);
    const char* args[] = {"openbox", "--sm-disable", "--config-file", config_file_.c_str(), nullptr};
    execvp("openbox", const_cast<char* const*>(args));
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!WindowManagerManages(display)) {
    if (waitpid(window_manager_pid_, nullptr, WNOHANG) != 0) {
      window_manager_pid_ = -1;  // it ended (or was never there): nothing to stop later
      why_ = "openbox ended at start on " + display;
      return;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      why_ = "openbox did not announce itself on " + display + " in time";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  display_ = display;
}

XvfbServer::~XvfbServer() {
  if (window_manager_pid_ > 0) {
    kill(window_manager_pid_, SIGTERM);
    waitpid(window_manager_pid_, nullptr, 0);
  }
  if (!config_file_.empty()) std::remove(config_file_.c_str());
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

}  // namespace qs::testing_x11
