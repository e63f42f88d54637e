#pragma once

#include <sys/types.h>

#include <string>

namespace qs::testing_x11 {

// A throw-away X server for one test program: `Xvfb -displayfd` picks a free display number.
class XvfbServer {
 public:
  // Empty DisplayName() when Xvfb is not installed or did not come up; `why` says which.
  XvfbServer(int width, int height);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  const std::string& DisplayName() const { return display_; }
  const std::string& Why() const { return why_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
  std::string why_;
};

// True when an executable of that name is on the PATH.
bool OnPath(const std::string& program);

}  // namespace qs::testing_x11
