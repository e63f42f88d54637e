/*
 * Keeps a list of lent keycodes on the root window and starts, or runs as, the small process that
 * gives them back. A closing process announces its keycodes there, then spawns the keeper with the
 * same entries on its command line. The keeper parses them, waits for slow receivers and for each
 * due time, and gives back a keycode only if it is still listed. Changes to the list pass through
 * ChangeKeptList, which reads, edits and rewrites it under a server grab. The list must be written
 * before the keeper starts, since a keeper that finds no entry leaves the keycode alone.
 */
#include "automation/x11/x11_keycode_keeper.h"

#include <X11/Xatom.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "automation/x11/x11_connection.h"
#include "automation/x11/x11_keymap.h"
#include "automation/x11/x11_receiver_ping.h"

extern char** environ;

namespace qs::x11 {

namespace {

// Guards KeeperProgram(). As a function-local static it is initialised once, even when several
// threads make the first call.
std::mutex& KeeperMutex() {
  static std::mutex mutex;
  return mutex;
}

std::string& KeeperProgram() {
  static std::string program;
  return program;
}

// Accepts the text only if the number uses up all of it: "12" passes, "12x" and "" fail. After a
// failure `value` may still have been overwritten (12 for "12x"), so callers must discard it.
template <class Number>
bool ReadNumber(std::string_view text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

std::optional<HandedKeycode> ParseHanded(std::string_view text) {
  const std::size_t first = text.find(':');
  // A missing first colon carries npos over to `second`, so the single check below covers both
  // separators.
  const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  unsigned code = 0;
  unsigned long keysym = 0;
  int due = 0;
  if (!ReadNumber(text.substr(0, first), code) || !ReadNumber(text.substr(first + 1, second - first - 1), keysym) ||
      !ReadNumber(text.substr(second + 1), due)) {
    return std::nullopt;
  }
  // The range is checked before the narrowing cast: KeyCode holds 8 bits, so 294 would otherwise
  // turn into 38.
  if (code < 8 || code > 255 || keysym == NoSymbol) return std::nullopt;
  // The clamp bounds how long the keeper sleeps: "200:8364:9000" comes out with a wait of 5000 ms,
  // not 9000.
  return HandedKeycode{static_cast<KeyCode>(code), static_cast<KeySym>(keysym), std::clamp(due, 0, kRestoreDelayMs)};
}

// The list on the root window: "code:last_used:expiry;" entries, both times in milliseconds of
// the system clock (shared by every client of one machine's server).
constexpr const char* kKeptListName = "_QINGSUO_KEPT_KEYCODES";
// How long after its due time an entry still counts: a keeper waiting for a slow receiver to
// answer its ping, or delayed by a loaded machine, is still at work.
constexpr long long kKeptListMarginMs = kCatchUpLimitMs + 10000;

long long WallClockMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

struct KeptEntry {
  unsigned code = 0;
  long long last_used = 0;
  long long expiry = 0;
};

// Returns what parses, including expired or out-of-range entries, which callers filter themselves.
// A missing property or a failed read gives an empty list. The length 4096 counts 32-bit units, so
// up to 16384 bytes are read; 248 keycodes at about 32 bytes each fit.
std::vector<KeptEntry> ReadKeptList(Display* display) {
  const Atom list = XInternAtom(display, kKeptListName, False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<KeptEntry> entries;
  if (XGetWindowProperty(display, DefaultRootWindow(display), list, 0, 4096, False, XA_STRING, &type, &format, &count,
                         &after, &data) != Success ||
      data == nullptr) {
    return entries;
  }
  // `count` is in items of the property's format and equals bytes only for format 8; any other
  // format is treated as empty text.
  const std::string text(reinterpret_cast<const char*>(data), format == 8 ? count : 0);
  XFree(data);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(';', start);
    // A last entry without its semicolon is still read. Malformed entries are skipped, and so
    // vanish at the next rewrite.
    if (end == std::string::npos) end = text.size();
    const std::string_view entry(text.data() + start, end - start);
    const std::size_t first = entry.find(':');
    const std::size_t second = first == std::string_view::npos ? first : entry.find(':', first + 1);
    KeptEntry kept;
    if (second != std::string_view::npos && ReadNumber(entry.substr(0, first), kept.code) &&
        ReadNumber(entry.substr(first + 1, second - first - 1), kept.last_used) &&
        ReadNumber(entry.substr(second + 1), kept.expiry)) {
      entries.push_back(kept);
    }
    start = end + 1;
  }
  return entries;
}

// Rewrites the list without expired entries; called with the server grabbed.
void WriteKeptList(Display* display, const std::vector<KeptEntry>& entries) {
  const Atom list = XInternAtom(display, kKeptListName, False);
  const long long now = WallClockMs();
  std::string text;
  for (const KeptEntry& entry : entries) {
    if (entry.expiry < now) continue;
    text.append(std::to_string(entry.code)).append(":").append(std::to_string(entry.last_used));
    text.append(":").append(std::to_string(entry.expiry)).append(";");
  }
  if (text.empty()) {
    XDeleteProperty(display, DefaultRootWindow(display), list);
  } else {
    XChangeProperty(display, DefaultRootWindow(display), list, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  }
}

// Another process of ours may change the list at the same time: read and write it with the
// server grabbed (two short requests, and what `change` does besides).
template <class Change>
void ChangeKeptList(Display* display, Change change) {
  // Every other client of the server stalls until the ungrab, so `change` must stay short and must
  // not wait for another client.
  XGrabServer(display);
  std::vector<KeptEntry> entries = ReadKeptList(display);
  change(entries);
  WriteKeptList(display, entries);
  XUngrabServer(display);
  // The ungrab may sit in Xlib's output buffer; syncing sends it, and also ensures the new list is
  // in place before the caller goes on, for instance to start the keeper.
  XSync(display, False);
}

// The cast narrows to 8 bits, so callers check for 8 to 255 first.
KeptKeycode ToKept(const KeptEntry& entry) {
  return {static_cast<KeyCode>(entry.code),
          std::chrono::system_clock::time_point(std::chrono::milliseconds(entry.last_used))};
}

}  // namespace

void AnnounceKeptKeycodes(Display* display, const std::vector<HandedKeycode>& keycodes) {
  const long long now = WallClockMs();
  ChangeKeptList(display, [&](std::vector<KeptEntry>& entries) {
    for (const HandedKeycode& handed : keycodes) {
      // Dropping an older entry first keeps each keycode listed once, with its newest times.
      std::erase_if(entries, [&](const KeptEntry& entry) { return entry.code == handed.code; });
      // The last use is worked back from the due time. With 2000 ms left at time T, due is T+2000,
      // last use T-3000 (5000 earlier) and expiry T+42000.
      const long long due = now + handed.due_in_ms;
      entries.push_back({handed.code, due - kRestoreDelayMs, due + kKeptListMarginMs});
    }
  });
}

void WithdrawKeptKeycode(Display* display, KeyCode code) {
  ChangeKeptList(display, [&](std::vector<KeptEntry>& entries) {
    std::erase_if(entries, [&](const KeptEntry& entry) { return entry.code == code; });
  });
}

// Reads without a grab, so the result is a snapshot that another process may already have changed.
std::vector<KeptKeycode> KeptKeycodes(Display* display) {
  const long long now = WallClockMs();
  std::vector<KeptKeycode> kept;
  for (const KeptEntry& entry : ReadKeptList(display)) {
    if (entry.expiry >= now && entry.code >= 8 && entry.code <= 255) kept.push_back(ToKept(entry));
  }
  return kept;
}

std::vector<KeptKeycode> TakeOverKeptKeycodes(Display* display) {
  if (KeptKeycodes(display).empty()) return {};  // the usual case costs one look, no grab
  std::vector<KeptKeycode> taken;
  // The first look was made without the grab, so the list is read afresh below; the result may be
  // empty after all if another process was quicker.
  const long long now = WallClockMs();
  ChangeKeptList(display, [&](std::vector<KeptEntry>& entries) {
    for (const KeptEntry& entry : entries) {
      if (entry.expiry >= now && entry.code >= 8 && entry.code <= 255) taken.push_back(ToKept(entry));
    }
    entries.clear();
  });
  return taken;
}

bool GiveBackKeptKeycode(Display* display, KeyCode code, KeySym keysym) {
  bool listed = false;
  ChangeKeptList(display, [&](std::vector<KeptEntry>& entries) {
    // The entry goes even when GiveBackKeycode then finds another keysym on the keycode: true
    // means it was listed, not that the map changed. Expiry is not checked here.
    listed = std::erase_if(entries, [&](const KeptEntry& entry) { return entry.code == code; }) > 0;
    // Still under the grab: nobody can take it over between the look and the giving back.
    if (listed) GiveBackKeycode(display, code, keysym);
  });
  return listed;
}

void SetKeycodeKeeperProgram(std::string path) {
  std::lock_guard lock(KeeperMutex());
  KeeperProgram() = std::move(path);
}

bool HasKeycodeKeeper() {
  std::lock_guard lock(KeeperMutex());
  return !KeeperProgram().empty();
}

bool StartKeycodeKeeper(const std::string& display_name, const std::vector<HandedKeycode>& keycodes) {
  std::string program;
  {
    // Copied so that the lock is not held while the process is spawned.
    std::lock_guard lock(KeeperMutex());
    program = KeeperProgram();
  }
  if (program.empty() || keycodes.empty()) return false;
  std::vector<std::string> args = {"qingsuo", kKeycodeKeeperFlag, display_name};
  for (const HandedKeycode& handed : keycodes) {
    std::string entry = std::to_string(handed.code);
    entry.append(":").append(std::to_string(handed.keysym)).append(":").append(std::to_string(handed.due_in_ms));
    args.push_back(std::move(entry));
  }
  std::vector<char*> argv;
  // These pointers lead into the strings of `args`, which must stay unchanged until posix_spawn
  // returns.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  // Our pipes stay ours: a reader waiting for the end of our output must not wait for the keeper.
  for (int fd = 0; fd <= 2; ++fd)
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  // File actions run in the order added: the standard three are redirected first, then everything
  // from 3 up is closed.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
  // A spawned process inherits the caller's signal mask; the empty set keeps signals blocked in
  // this thread from staying blocked in the keeper.
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  pid_t pid = 0;
  // posix_spawn returns the error number itself, so 0 is success. It says only that the process
  // started, not that it reached the display.
  const int failed = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return failed == 0;
}

int RunKeycodeKeeper(const std::vector<std::string>& args) {
  if (args.size() < 2) return 2;
  std::vector<HandedKeycode> keycodes;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::optional<HandedKeycode> handed = ParseHanded(args[i]);
    // One bad entry rejects the whole call before the display is opened, so nothing is given back.
    if (!handed) return 2;
    keycodes.push_back(*handed);
  }
  DisplayPtr display = OpenDisplay(args[0]);
  if (!display) return 1;
  // Earliest first, because the loop sleeps for one entry at a time and a late one in front would
  // hold up the others.
  std::stable_sort(keycodes.begin(), keycodes.end(),
                   [](const HandedKeycode& a, const HandedKeycode& b) { return a.due_in_ms < b.due_in_ms; });
  // Taken before the ping wait, so that wait counts towards the due times: with 1000 and 4000 ms
  // due and answers after 3000, the first goes back at once and the second 1000 ms later.
  const auto start = std::chrono::steady_clock::now();
  // The keys typed with them are on their way to their windows already; a loaded receiver
  // may not read them (nor the map they need) for longer than their due time.
  AwaitPingAnswers(display.get(), std::chrono::milliseconds(kCatchUpLimitMs));
  for (const HandedKeycode& handed : keycodes) {
    std::this_thread::sleep_until(start + std::chrono::milliseconds(handed.due_in_ms));
    GiveBackKeptKeycode(display.get(), handed.code, handed.keysym);
  }
  XSync(display.get(), False);
  return 0;
}

}  // namespace qs::x11
