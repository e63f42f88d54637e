#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "automation/x11/x11_xlib.h"

namespace qs::x11 {

// A receiver reads the keyboard map only when it comes to the map's change notice, which a
// loaded one does long after the keys were sent; a keycode given back before then turns the
// last characters typed into nothing. So a process that ends with lent keycodes not yet due
// hands them to a small detached process of its own (the keeper), which gives each back once
// its time has come, and ends: the program itself never waits for that.

// One lent keycode handed over: the keysym it was lent to, and how long after the hand-over it
// may be given back.
struct HandedKeycode {
  KeyCode code = 0;
  KeySym keysym = NoSymbol;
  int due_in_ms = 0;
};

// The first argument that makes an executable the keeper (see RunKeycodeKeeper).
inline constexpr const char* kKeycodeKeeperFlag = "--give-back-lent-keycodes";

// The executable started as the keeper: one whose main() passes the arguments after
// kKeycodeKeeperFlag to RunKeycodeKeeper. Empty (the default, as in tests): there is no
// keeper, and a closing process gives its keycodes back itself.
void SetKeycodeKeeperProgram(std::string path);
bool HasKeycodeKeeper();

// While a keeper holds keycodes, they are listed on the root window, each with the time of its
// last use (and an expiry, in case the keeper never ends). Another process of ours that reads
// the keyboard map meanwhile takes them over (TakeOverKeptKeycodes): they are its own lent
// keycodes from then on, typed with at once and given back by it in its time. The keeper gives
// back only what is still listed (GiveBackKeptKeycode), and both look and change under a
// server grab, so neither pulls a keycode from under the other. Announce lists them (before
// the keeper starts); Withdraw takes one off the list; Kept reads the list's live entries.
struct KeptKeycode {
  KeyCode code = 0;
  std::chrono::system_clock::time_point last_used;
};
void AnnounceKeptKeycodes(Display* display, const std::vector<HandedKeycode>& keycodes);
void WithdrawKeptKeycode(Display* display, KeyCode code);
std::vector<KeptKeycode> KeptKeycodes(Display* display);
std::vector<KeptKeycode> TakeOverKeptKeycodes(Display* display);
// True when the keycode was still listed and has been given back (if it still carried `keysym`).
bool GiveBackKeptKeycode(Display* display, KeyCode code, KeySym keysym);

// Starts the keeper for `keycodes` on `display_name`, in a session of its own (a Ctrl+C or a
// hang-up meant for us does not reach it), with nothing of ours open but /dev/null; false when
// there is no keeper or it could not be started.
bool StartKeycodeKeeper(const std::string& display_name, const std::vector<HandedKeycode>& keycodes);

// The keeper's whole life: arguments are the display's name, then "code:keysym:due_in_ms" for
// each keycode. Gives each keycode back when it falls due (at most kRestoreDelayMs from the
// start), only while it is listed (no process of ours took it over) and still carries the
// keysym it was lent to (another program may have taken it since). Returns the exit status: 0 done, 1 no display, 2 bad
// arguments.
int RunKeycodeKeeper(const std::vector<std::string>& args);

}  // namespace qs::x11
