#pragma once

#include <sys/types.h>

#include <string>

namespace qs::testing_x11 {

// A throw-away X server for one test program: `Xvfb -displayfd` picks a free display number.
// With a window manager named ("openbox", the one the tests know), it runs on the server too,
// with a private configuration, and is ready (managing windows) once the constructor returns.
class XvfbServer {
 public:
  // Empty DisplayName() when Xvfb or the window manager is not installed or did not come up;
  // `why` says which.
  XvfbServer(int width, int height, const std::string& window_manager = "");
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  const std::string& DisplayName() const { return display_; }
  const std::string& Why() const { return why_; }

 private:
  void StartWindowManager(const std::string& name);

  pid_t pid_ = -1;
  pid_t window_manager_pid_ = -1;
  std::string config_file_;
  std::string display_;
  std::string why_;
};

// True when an executable of that name is on the PATH.
bool OnPath(const std::string& program);

}  // namespace qs::testing_x11
