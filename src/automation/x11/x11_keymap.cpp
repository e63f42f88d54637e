#include "automation/x11/x11_keymap.h"

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "automation/x11/x11_connection.h"

namespace qs::x11 {

namespace {

std::mutex& BorrowMutex() {
  static std::mutex mutex;
  return mutex;
}

void Pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

}  // namespace

KeyMapper::KeyMapper(Display* display) : display_(display), borrow_lock_(BorrowMutex(), std::defer_lock) {
  Load();
}

KeyMapper::~KeyMapper() { Restore(); }

void KeyMapper::Load() {
  int max_code = 0;
  XDisplayKeycodes(display_, &min_code_, &max_code);
  const int count = max_code - min_code_ + 1;
  KeySym* keysyms = XGetKeyboardMapping(display_, static_cast<KeyCode>(min_code_), count, &per_code_);
  map_.clear();
  spare_.clear();
  if (keysyms == nullptr) return;
  map_.assign(keysyms, keysyms + static_cast<std::ptrdiff_t>(count) * per_code_);
  XFree(keysyms);
  for (int i = 0; i < count; ++i) {
    const auto first = map_.begin() + static_cast<std::ptrdiff_t>(i) * per_code_;
    if (std::all_of(first, first + per_code_, [](KeySym k) { return k == NoSymbol; })) {
      spare_.push_back(static_cast<KeyCode>(min_code_ + i));
    }
  }
  shift_ = XKeysymToKeycode(display_, XK_Shift_L);
}

std::optional<KeyStroke> KeyMapper::Stroke(KeySym keysym) const {
  if (keysym == NoSymbol) return std::nullopt;
  for (const auto& [borrowed, code] : borrowed_) {
    if (borrowed == keysym) return KeyStroke{code, false};
  }
  if (per_code_ <= 0) return std::nullopt;
  // The first key carrying it on its first level, else on its second (with Shift).
  for (int level = 0; level < std::min(per_code_, 2); ++level) {
    for (std::size_t i = 0; i * static_cast<std::size_t>(per_code_) < map_.size(); ++i) {
      if (map_[i * static_cast<std::size_t>(per_code_) + static_cast<std::size_t>(level)] == keysym) {
        return KeyStroke{static_cast<KeyCode>(min_code_ + static_cast<int>(i)), level == 1};
      }
    }
  }
  return std::nullopt;
}

bool KeyMapper::Borrow(const std::vector<KeySym>& keysyms) {
  Restore();
  std::vector<KeySym> missing;
  for (KeySym keysym : keysyms) {
    if (keysym != NoSymbol && !Stroke(keysym) && std::find(missing.begin(), missing.end(), keysym) == missing.end()) {
      missing.push_back(keysym);
    }
  }
  if (missing.empty()) return true;
  if (missing.size() > spare_.size()) return false;
  borrow_lock_.lock();
  ErrorTrap trap(display_);
  for (std::size_t i = 0; i < missing.size(); ++i) {
    KeySym pair[2] = {missing[i], missing[i]};
    XChangeKeyboardMapping(display_, spare_[i], 2, pair, 1);
    borrowed_.emplace_back(missing[i], spare_[i]);
  }
  trap.Check();
  Pause(kRemapSettleMs);
  return true;
}

void KeyMapper::Restore() {
  if (borrowed_.empty()) {
    if (borrow_lock_.owns_lock()) borrow_lock_.unlock();
    return;
  }
  XSync(display_, False);
  Pause(kRestoreDelayMs);
  ErrorTrap trap(display_);
  for (const auto& [keysym, code] : borrowed_) {
    KeySym none[2] = {NoSymbol, NoSymbol};
    XChangeKeyboardMapping(display_, code, 2, none, 1);
  }
  trap.Check();
  borrowed_.clear();
  if (borrow_lock_.owns_lock()) borrow_lock_.unlock();
}

}  // namespace qs::x11
