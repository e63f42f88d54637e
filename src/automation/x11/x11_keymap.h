#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "automation/x11/x11_xlib.h"

namespace qs::x11 {

// How to produce one keysym: a keycode, with Shift held for the key's second level.
struct KeyStroke {
  KeyCode code = 0;
  bool shift = false;
};

// The keyboard map of one connection, and the spare keycodes (those without any keysym, and
// those this process has lent already) it may lend to keysyms no key carries. A lent keycode
// is mapped to its keysym on both levels. Receivers translate keycodes only when they read the
// event, which a busy receiver may do long after it was sent, so a lent keycode stays mapped
// after typing: it is mapped anew only when another keysym needs the room (the least recently
// used first, and not before kReuseDelayMs have passed since its last use), and all are given
// back by LentKeycodeRestorer (after unbinding, and when the platform closes).
// Only one KeyMapper of the process lends at a time (it holds a process-wide lock from Borrow
// until Release); the destructor releases.
// A mapper may be kept between calls (one per connection): Refresh() reads the map again only
// when it may have changed, so a key press costs no fetch of the whole map.
class KeyMapper {
 public:
  explicit KeyMapper(Display* display);
  ~KeyMapper();
  KeyMapper(const KeyMapper&) = delete;
  KeyMapper& operator=(const KeyMapper&) = delete;

  // Reads the map again when this process changed it since (on any connection), or the server
  // announced a change on this connection (MappingNotify, or an XKB map event, which every
  // client gets). Looking for those reads what has arrived without waiting for the server.
  void Refresh();

  // The key producing the keysym, borrowed keycodes included; nullopt when there is none.
  std::optional<KeyStroke> Stroke(KeySym keysym) const;
  int SpareCount() const { return static_cast<int>(spare_.size()); }
  // Whether this process has lent the keycode (it then counts against the spare keycodes).
  static bool IsLent(KeyCode code);
  // Maps each keysym that has no key onto a spare keycode. False when there are more of them
  // than spare keycodes, or the run typing was asked to stop while a keycode lent before was
  // not yet free again (the rest are then left unmapped).
  bool Borrow(const std::vector<KeySym>& keysyms);
  // Ends a Borrow: the keycodes stay mapped for events still on their way, and other threads
  // may lend again.
  void Release();
  KeyCode ShiftKey() const { return shift_; }

 private:
  void Load();
  bool ChangeAnnounced();

  Display* display_;
  int xkb_event_type_ = -1;       // the XKB extension's event type, -1 without it
  unsigned long generation_ = 0;  // of this process's own map changes, when the map was read
  int min_code_ = 0;
  int per_code_ = 0;
  std::vector<KeySym> map_;  // per_code_ keysyms per keycode from min_code_
  std::vector<KeyCode> spare_;
  std::vector<KeyCode> in_use_;  // lent to keysyms of the current Borrow
  KeyCode shift_ = 0;
  std::unique_lock<std::mutex> borrow_lock_;
};

// Gives the keycodes this process lent back their empty mapping, in the background: once
// Schedule() (at unbinding) has asked, a thread of its own, on a connection of its own, maps
// each one back once kRestoreDelayMs have passed since its last use, so that neither a stop nor
// the program's end waits for that. Finish() (when the platform closes) ends the thread and
// hands every lent keycode, those already due too, to the keeper (x11_keycode_keeper.h), which
// waits for late receivers and gives them back on time while the program ends at once.
// Without a keeper it gives them back itself after waiting at most kCloseRestoreWaitMs for
// keycodes used just before: a receiver further behind may then lose the last characters.
class LentKeycodeRestorer {
 public:
  explicit LentKeycodeRestorer(std::string display_name);
  ~LentKeycodeRestorer();
  LentKeycodeRestorer(const LentKeycodeRestorer&) = delete;
  LentKeycodeRestorer& operator=(const LentKeycodeRestorer&) = delete;

  void Schedule();
  void Finish(Display* display);

 private:
  void Run(std::stop_token stop);

  const std::string display_name_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  bool scheduled_ = false;  // guarded by mutex_
  std::jthread thread_;     // last: it uses the members above
};

// Whether this process has keycodes lent and not given back (for the tests).
bool AnyLentKeycodes();

// Gives `code` its empty mapping back if it still carries `keysym` (another program may have
// taken it since it was lent); true when it did.
bool GiveBackKeycode(Display* display, KeyCode code, KeySym keysym);

// Pause after each remapping, the least time between a lent keycode's last use and its
// remapping, and before its restoring in the background, in milliseconds. Clients fetch the new
// map only when they come to process the map change, which a loaded receiver does late:
// measured under full load of both cores, 500 ms before restoring still lost characters now
// and then, and 2 s lost the last line's characters with three busy processes a core. Keeping a
// keycode mapped longer costs nothing (the keeper sleeps, and a later run takes it over). The
// longest wait for recent ones when the platform closes without a keeper.
inline constexpr int kRemapSettleMs = 10;
inline constexpr int kReuseDelayMs = 500;
inline constexpr int kRestoreDelayMs = 5000;
inline constexpr int kCloseRestoreWaitMs = 100;
// Before giving lent keycodes back, the windows that answer pings are asked to answer one
// (x11_receiver_ping.h), so that a receiver further behind than kRestoreDelayMs still reads the
// map its keys need; this long at most, for a client that is hung or gone.
inline constexpr int kCatchUpLimitMs = 30000;

}  // namespace qs::x11
