#pragma once

#include "automation/x11/x11_xlib.h"

#include <memory>
#include <string>

namespace qs::x11 {

// Prepares Xlib once per process: thread support, and an error handler that records errors
// per connection instead of ending the program.
void InitXlib();

struct DisplayCloser {
  void operator()(Display* display) const;
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// A connection of its own to `name` ("" = $DISPLAY); null when the server cannot be reached.
DisplayPtr OpenDisplay(const std::string& name);

// Collects the X errors of one connection between its construction and Check(). Requests
// made in between may fail without harm: a window that vanished is an ordinary outcome.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // Waits for the server to answer everything sent so far; the first error code, 0 for none.
  int Check();

 private:
  Display* display_;
};

}  // namespace qs::x11
