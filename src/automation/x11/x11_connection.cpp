#include "automation/x11/x11_connection.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "automation/x11/x11_pressed_inputs.h"

// Last: the extension-writer's part of Xlib, for the per-connection error hook. It defines
// macros (min, max, ...) that nothing below uses.
#include <X11/Xlibint.h>

namespace qs::x11 {

namespace {

// Errors are recorded per connection with the serial of the failed request while a trap is
// open on it; a trap owns the errors of the requests made after it opened. Errors of
// connections without a trap are dropped: nothing Xlib reports is fatal to us.
struct Trapped {
  int open_traps = 0;
  std::vector<std::pair<unsigned long, int>> errors;  // serial, error code
};

std::mutex& ErrorMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<Display*, Trapped>& TrappedErrors() {
  static std::map<Display*, Trapped> errors;
  return errors;
}

// Keeps the error for the trap open on `display`; false when no trap is open there.
bool RecordForTrap(Display* display, const XErrorEvent& event) {
  std::lock_guard lock(ErrorMutex());
  auto found = TrappedErrors().find(display);
  if (found == TrappedErrors().end()) return false;
  auto& errors = found->second.errors;
  if (errors.size() >= 64) errors.erase(errors.begin());  // old ones of traps that never checked
  errors.emplace_back(event.serial, event.error_code);
  return true;
}

// Every error on a connection of ours comes here first, before Xlib's process-wide handler,
// which another library in the process may own (a GUI toolkit installs its own when it
// connects). Returning False tells Xlib the error is dealt with, so the process-wide handler
// never sees it: nothing Xlib reports on our connections is fatal to us.
Bool CatchOnOurConnection(Display* display, XErrorEvent* event, xError* /*wire*/) {
  RecordForTrap(display, *event);
  return False;
}

// The handler Xlib had before ours, for errors on connections that are not ours; null for Xlib's
// default one, which would end the process.
std::atomic<XErrorHandler>& ForeignHandler() {
  static std::atomic<XErrorHandler> handler{nullptr};
  return handler;
}

// The process-wide handler. Errors of our connections normally never reach it (see
// CatchOnOurConnection); those of other connections in the process go to whoever handled them
// before us.
int RecordError(Display* display, XErrorEvent* event) {
  if (RecordForTrap(display, *event)) return 0;
  if (XErrorHandler foreign = ForeignHandler().load()) return foreign(display, event);
  return 0;
}

std::atomic<void (*)(const char*)>& Announcer() {
  static std::atomic<void (*)(const char*)> announce{nullptr};
  return announce;
}

void AnnounceInEnglish(const char* display_name) {
  const std::string text = std::string("the connection to the X display '") + display_name + "' was lost\n";
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text.data(), text.size());
}

[[noreturn]] int ConnectionLost(Display* display) {
  static std::atomic<bool> ending{false};
  if (ending.exchange(true)) {
    for (;;) pause();  // another thread is ending the process already
  }
  void (*announce)(const char*) = Announcer().load();
  (announce != nullptr ? announce : AnnounceInEnglish)(DisplayString(display));
  ReleasePressedInputsOnFreshConnections();
  _exit(1);
}

}  // namespace

void InitXlib() {
  static std::once_flag once;
  std::call_once(once, [] {
    XInitThreads();
    const XErrorHandler previous = XSetErrorHandler(RecordError);
    if (previous != &_XDefaultError && previous != &RecordError) ForeignHandler().store(previous);
    XSetIOErrorHandler(ConnectionLost);
  });
}

void SetConnectionLostAnnouncer(void (*announce)(const char* display_name)) { Announcer().store(announce); }

void DisplayCloser::operator()(Display* display) const {
  if (display != nullptr) XCloseDisplay(display);
}

DisplayPtr OpenDisplay(const std::string& name) {
  InitXlib();
  // A server under load now and then resets a fresh connection during the handshake (seen on
  // Xvfb, about one in twenty in quick succession); a few short retries ride over it.
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (Display* display = XOpenDisplay(name.empty() ? nullptr : name.c_str())) {
      // Every error code, before any extension is set up on the connection.
      for (int code = 0; code < 256; ++code) XESetWireToError(display, code, CatchOnOurConnection);
      return DisplayPtr(display);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10 << attempt));
  }
  return nullptr;
}

ErrorTrap::ErrorTrap(Display* display) : display_(display), first_serial_(NextRequest(display)) {
  std::lock_guard lock(ErrorMutex());
  ++TrappedErrors()[display_].open_traps;
}

ErrorTrap::~ErrorTrap() {
  std::lock_guard lock(ErrorMutex());
  Trapped& trapped = TrappedErrors()[display_];
  if (--trapped.open_traps == 0) TrappedErrors().erase(display_);
}

int ErrorTrap::Check() {
  XSync(display_, False);
  std::lock_guard lock(ErrorMutex());
  std::vector<std::pair<unsigned long, int>>& errors = TrappedErrors()[display_].errors;
  int first = 0;
  for (const auto& [serial, code] : errors) {
    if (serial >= first_serial_ && first == 0) first = code;
  }
  std::erase_if(errors, [this](const auto& error) { return error.first >= first_serial_; });
  return first;
}

}  // namespace qs::x11
