#pragma once

#include <memory>
#include <string>

#include "automation/x11/x11_xlib.h"

namespace qs::x11 {

// Prepares Xlib once per process: thread support, a process-wide error handler that records
// errors for the traps below and passes those of other connections to the handler installed
// before it, and the handler of a lost connection below. The traps do not depend on the
// process-wide handler staying ours: each connection OpenDisplay makes catches its own errors.
void InitXlib();

// A connection that breaks (the server went away, or dropped us) cannot be used again, and
// Xlib ends the process when its handler returns. So the handler, on whichever thread noticed,
// first calls `announce` once with the display's name (in place of Xlib's own message), then
// releases what the process holds where a server still answers (x11_pressed_inputs.h), and ends
// the process at once with status 1. Without an announcer a plain line goes to standard error.
// `announce` must not block: write(2) is the safe way to say something there.
void SetConnectionLostAnnouncer(void (*announce)(const char* display_name));

struct DisplayCloser {
  void operator()(Display* display) const;
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// A connection of its own to `name` ("" = $DISPLAY); null when the server cannot be reached.
// Its errors go to the ErrorTraps open on it (or are dropped), never to the process-wide
// handler, which a toolkit in the same process may replace with its own at any time.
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
