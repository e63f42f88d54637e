#include "automation/x11/x11_connection.h"

#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace qs::x11 {

namespace {

// Errors are recorded per connection; a connection with an ErrorTrap open has an entry.
// Errors of connections without a trap are dropped: nothing Xlib reports is fatal to us.
std::mutex& ErrorMutex() {
  static std::mutex mutex;
  return mutex;
}

struct Trapped {
  int depth = 0;  // traps may nest; the outermost removes the entry
  int error = 0;
};

std::map<Display*, Trapped>& TrappedErrors() {
  static std::map<Display*, Trapped> errors;
  return errors;
}

int RecordError(Display* display, XErrorEvent* event) {
  std::lock_guard lock(ErrorMutex());
  auto found = TrappedErrors().find(display);
  if (found != TrappedErrors().end() && found->second.error == 0) found->second.error = event->error_code;
  return 0;
}

}  // namespace

void InitXlib() {
  static std::once_flag once;
  std::call_once(once, [] {
    XInitThreads();
    XSetErrorHandler(RecordError);
  });
}

void DisplayCloser::operator()(Display* display) const {
  if (display != nullptr) XCloseDisplay(display);
}

DisplayPtr OpenDisplay(const std::string& name) {
  InitXlib();
  // A server under load now and then resets a fresh connection during the handshake (seen on
  // Xvfb, about one in twenty in quick succession); a few short retries ride over it.
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (Display* display = XOpenDisplay(name.empty() ? nullptr : name.c_str())) return DisplayPtr(display);
    std::this_thread::sleep_for(std::chrono::milliseconds(10 << attempt));
  }
  return nullptr;
}

ErrorTrap::ErrorTrap(Display* display) : display_(display) {
  XSync(display_, False);  // earlier errors belong to nobody
  std::lock_guard lock(ErrorMutex());
  Trapped& trapped = TrappedErrors()[display_];
  ++trapped.depth;
  trapped.error = 0;
}

ErrorTrap::~ErrorTrap() {
  XSync(display_, False);
  std::lock_guard lock(ErrorMutex());
  if (--TrappedErrors()[display_].depth == 0) TrappedErrors().erase(display_);
}

int ErrorTrap::Check() {
  XSync(display_, False);
  std::lock_guard lock(ErrorMutex());
  return std::exchange(TrappedErrors()[display_].error, 0);
}

}  // namespace qs::x11
