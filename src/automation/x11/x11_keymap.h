#pragma once

#include "automation/x11/x11_xlib.h"

#include <mutex>
#include <optional>
#include <vector>

namespace qs::x11 {

// How to produce one keysym: a keycode, with Shift held for the key's second level.
struct KeyStroke {
  KeyCode code = 0;
  bool shift = false;
};

// The keyboard map of one connection, and the spare keycodes (those without any keysym)
// it may borrow for keysyms no key carries. A borrowed keycode is mapped to its keysym on
// both levels. Receivers translate keycodes when they read the event, so the map must stay
// as it was sent until they have: Borrow waits after remapping, Restore waits before.
// Only one KeyMapper of the process borrows at a time (it holds a process-wide lock from the
// first Borrow until Restore); the destructor restores.
class KeyMapper {
 public:
  explicit KeyMapper(Display* display);
  ~KeyMapper();
  KeyMapper(const KeyMapper&) = delete;
  KeyMapper& operator=(const KeyMapper&) = delete;

  // The key producing the keysym, borrowed keycodes included; nullopt when there is none.
  std::optional<KeyStroke> Stroke(KeySym keysym) const;
  int SpareCount() const { return static_cast<int>(spare_.size()); }
  // Maps each keysym that has no key onto a spare keycode (earlier borrowings are returned
  // first). False when there are more of them than spare keycodes.
  bool Borrow(const std::vector<KeySym>& keysyms);
  // Gives the borrowed keycodes back their empty mapping.
  void Restore();
  KeyCode ShiftKey() const { return shift_; }

 private:
  void Load();

  Display* display_;
  int min_code_ = 0;
  int per_code_ = 0;
  std::vector<KeySym> map_;  // per_code_ keysyms per keycode from min_code_
  std::vector<KeyCode> spare_;
  std::vector<std::pair<KeySym, KeyCode>> borrowed_;
  KeyCode shift_ = 0;
  std::unique_lock<std::mutex> borrow_lock_;
};

// Pause after each remapping and before restoring one, in milliseconds (clients fetch the
// new map only when they next translate a key).
inline constexpr int kRemapSettleMs = 10;
inline constexpr int kRestoreDelayMs = 50;

}  // namespace qs::x11
