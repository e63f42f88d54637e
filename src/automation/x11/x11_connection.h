#pragma once

#include <memory>
#include <string>

#include "automation/x11/x11_xlib.h"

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

// Collects the X errors of the requests a connection makes after the trap opened; Check()
// waits for the server's answers (XSync) and reports them. Requests may fail without harm: a
// window that vanished is an ordinary outcome. Errors that arrive after the trap closed are
// dropped.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // The first error code since the trap opened (or since the last Check), 0 for none.
  int Check();

 private:
  Display* display_;
  unsigned long first_serial_;
};

}  // namespace qs::x11
