#include "automation/x11/x11_keymap.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "automation/x11/x11_connection.h"
#include "automation/x11/x11_keycode_keeper.h"
#include "automation/x11/x11_receiver_ping.h"
#include "core/interruption.h"

namespace qs::x11 {

namespace {

using Clock = std::chrono::steady_clock;

std::mutex& BorrowMutex() {
  static std::mutex mutex;
  return mutex;
}

// The keycodes this process has lent and left mapped, guarded by BorrowMutex.
struct LentKeycode {
  KeyCode code = 0;
  KeySym keysym = NoSymbol;
  Clock::time_point last_used;
};
std::vector<LentKeycode>& Lent() {
  static std::vector<LentKeycode> lent;
  return lent;
}

LentKeycode* FindLent(KeyCode code) {
  for (LentKeycode& entry : Lent()) {
    if (entry.code == code) return &entry;
  }
  return nullptr;
}

void Pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// False when the run that is typing was asked to stop meanwhile.
bool WaitSinceLastUse(const LentKeycode& entry, int milliseconds) {
  const Clock::time_point until = entry.last_used + std::chrono::milliseconds(milliseconds);
  while (Clock::now() < until) {
    if (InterruptionRequested()) return false;
    std::this_thread::sleep_until(std::min(until, Clock::now() + std::chrono::milliseconds(5)));
  }
  return !InterruptionRequested();
}

// Counts this process's own changes of the map, so that mappers kept on other connections
// read it again without waiting for the server's notice.
std::atomic<unsigned long>& MapGeneration() {
  static std::atomic<unsigned long> generation{0};
  return generation;
}

void MapKeycode(Display* display, KeyCode code, KeySym keysym) {
  KeySym pair[2] = {keysym, keysym};
  XChangeKeyboardMapping(display, code, 2, pair, 1);
  MapGeneration().fetch_add(1);
}

Bool IsMapChange(Display* /*display*/, XEvent* event, XPointer xkb_event_type) {
  return (event->type == MappingNotify || event->type == *reinterpret_cast<int*>(xkb_event_type)) ? True : False;
}

}  // namespace

KeyMapper::KeyMapper(Display* display) : display_(display), borrow_lock_(BorrowMutex(), std::defer_lock) {
  int opcode = 0;
  int event_base = 0;
  int error_base = 0;
  int major = XkbMajorVersion;
  int minor = XkbMinorVersion;
  if (XkbQueryExtension(display_, &opcode, &event_base, &error_base, &major, &minor)) xkb_event_type_ = event_base;
  std::lock_guard lock(BorrowMutex());
  Load();
}

bool KeyMapper::ChangeAnnounced() {
  bool changed = false;
  XEvent event;
  while (XCheckIfEvent(display_, &event, IsMapChange, reinterpret_cast<XPointer>(&xkb_event_type_))) {
    if (event.type == MappingNotify) XRefreshKeyboardMapping(&event.xmapping);  // Xlib's own tables too
    changed = true;
  }
  return changed;
}

void KeyMapper::Refresh() {
  const bool announced = ChangeAnnounced();
  if (!announced && generation_ == MapGeneration().load()) return;
  if (borrow_lock_.owns_lock()) {
    Load();
  } else {
    std::lock_guard lock(BorrowMutex());
    Load();
  }
}

KeyMapper::~KeyMapper() { Release(); }

// Reads the server's map; called with BorrowMutex held, so the lent list is stable.
void KeyMapper::Load() {
  generation_ = MapGeneration().load();
  int max_code = 0;
  XDisplayKeycodes(display_, &min_code_, &max_code);
  const int count = max_code - min_code_ + 1;
  KeySym* keysyms = XGetKeyboardMapping(display_, static_cast<KeyCode>(min_code_), count, &per_code_);
  map_.clear();
  spare_.clear();
  if (keysyms == nullptr) return;
  map_.assign(keysyms, keysyms + static_cast<std::ptrdiff_t>(count) * per_code_);
  XFree(keysyms);
  // Keycodes another process of ours lent and left to its keeper become ours: typed with at
  // once, given back by us in our time (the keeper leaves what is no longer listed).
  const auto steady_now = Clock::now();
  const auto wall_now = std::chrono::system_clock::now();
  for (const KeptKeycode& kept : TakeOverKeptKeycodes(display_)) {
    if (kept.code < min_code_ || kept.code > max_code || FindLent(kept.code) != nullptr) continue;
    const KeySym keysym = map_[static_cast<std::size_t>(kept.code - min_code_) * static_cast<std::size_t>(per_code_)];
    if (keysym == NoSymbol) continue;  // given back already
    const auto since = std::chrono::duration_cast<Clock::duration>(wall_now - kept.last_used);
    Lent().push_back({kept.code, keysym, steady_now - std::max(since, Clock::duration::zero())});
  }
  for (int i = 0; i < count; ++i) {
    const auto code = static_cast<KeyCode>(min_code_ + i);
    const auto first = map_.begin() + static_cast<std::ptrdiff_t>(i) * per_code_;
    if (FindLent(code) != nullptr || std::all_of(first, first + per_code_, [](KeySym k) { return k == NoSymbol; })) {
      spare_.push_back(code);
    }
  }
  shift_ = XKeysymToKeycode(display_, XK_Shift_L);
}

std::optional<KeyStroke> KeyMapper::Stroke(KeySym keysym) const {
  if (keysym == NoSymbol || per_code_ <= 0) return std::nullopt;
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
  Release();
  borrow_lock_.lock();
  Load();  // another thread may have lent keycodes meanwhile
  std::vector<KeySym> missing;
  for (KeySym keysym : keysyms) {
    const auto stroke = Stroke(keysym);
    if (stroke) {
      if (FindLent(stroke->code) != nullptr) in_use_.push_back(stroke->code);  // lent before, still mapped
    } else if (keysym != NoSymbol && std::find(missing.begin(), missing.end(), keysym) == missing.end()) {
      missing.push_back(keysym);
    }
  }
  if (missing.empty()) return true;
  // Free spare keycodes first, then the least recently used lent ones that this batch does not need.
  std::vector<KeyCode> candidates;
  for (KeyCode code : spare_) {
    if (FindLent(code) == nullptr) candidates.push_back(code);
  }
  std::vector<LentKeycode*> reusable;
  for (LentKeycode& entry : Lent()) {
    if (std::find(in_use_.begin(), in_use_.end(), entry.code) == in_use_.end()) reusable.push_back(&entry);
  }
  std::sort(reusable.begin(), reusable.end(),
            [](const LentKeycode* a, const LentKeycode* b) { return a->last_used < b->last_used; });
  for (const LentKeycode* entry : reusable) candidates.push_back(entry->code);
  if (missing.size() > candidates.size()) return false;

  ErrorTrap trap(display_);
  for (std::size_t i = 0; i < missing.size(); ++i) {
    const KeyCode code = candidates[i];
    if (LentKeycode* entry = FindLent(code)) {
      // Events typed with its old keysym may still be unread; a stop ends the wait, and the
      // keycode keeps its old keysym.
      if (!WaitSinceLastUse(*entry, kReuseDelayMs)) {
        trap.Check();
        Load();
        return false;
      }
      entry->keysym = missing[i];
    } else {
      Lent().push_back({code, missing[i], Clock::now()});
    }
    MapKeycode(display_, code, missing[i]);
    in_use_.push_back(code);
  }
  trap.Check();
  Pause(kRemapSettleMs);
  Load();
  return true;
}

bool KeyMapper::IsLent(KeyCode code) {
  std::lock_guard lock(BorrowMutex());
  return FindLent(code) != nullptr;
}

void KeyMapper::Release() {
  if (!borrow_lock_.owns_lock()) return;
  XSync(display_, False);
  for (KeyCode code : in_use_) {
    if (LentKeycode* entry = FindLent(code)) entry->last_used = Clock::now();
  }
  in_use_.clear();
  borrow_lock_.unlock();
}

namespace {

// Maps every lent keycode whose last use lies kRestoreDelayMs before `now` back to nothing;
// returns when the next of the others falls due (nullopt: none left).
std::optional<Clock::time_point> RestoreDueKeycodes(Display* display, Clock::time_point now) {
  std::lock_guard lock(BorrowMutex());  // no Borrow is using them meanwhile
  if (Lent().empty()) return std::nullopt;
  std::optional<Clock::time_point> next;
  ErrorTrap trap(display);
  std::erase_if(Lent(), [&](const LentKeycode& entry) {
    const Clock::time_point due = entry.last_used + std::chrono::milliseconds(kRestoreDelayMs);
    if (due <= now) {
      MapKeycode(display, entry.code, NoSymbol);
      return true;
    }
    next = next ? std::min(*next, due) : due;
    return false;
  });
  trap.Check();
  return next;
}

bool AnyDueKeycodes(Clock::time_point now) {
  std::lock_guard lock(BorrowMutex());
  return std::any_of(Lent().begin(), Lent().end(), [&](const LentKeycode& entry) {
    return entry.last_used + std::chrono::milliseconds(kRestoreDelayMs) <= now;
  });
}

// Takes the lent keycodes out of this process's hands for the keeper, with how long each has
// still to wait.
std::vector<HandedKeycode> HandOverLentKeycodes(Clock::time_point now) {
  std::lock_guard lock(BorrowMutex());
  std::vector<HandedKeycode> handed;
  for (const LentKeycode& entry : Lent()) {
    const auto due = entry.last_used + std::chrono::milliseconds(kRestoreDelayMs);
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(std::max(due - now, Clock::duration::zero()));
    handed.push_back({entry.code, entry.keysym, static_cast<int>(wait.count())});
  }
  return handed;
}

void ForgetLentKeycodes() {
  std::lock_guard lock(BorrowMutex());
  Lent().clear();
}

std::optional<Clock::time_point> LatestDue() {
  std::lock_guard lock(BorrowMutex());
  std::optional<Clock::time_point> latest;
  for (const LentKeycode& entry : Lent()) {
    const Clock::time_point due = entry.last_used + std::chrono::milliseconds(kRestoreDelayMs);
    latest = latest ? std::max(*latest, due) : due;
  }
  return latest;
}

}  // namespace

LentKeycodeRestorer::LentKeycodeRestorer(std::string display_name)
    : display_name_(std::move(display_name)), thread_([this](std::stop_token stop) { Run(stop); }) {}

LentKeycodeRestorer::~LentKeycodeRestorer() {
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
}

void LentKeycodeRestorer::Schedule() {
  {
    std::lock_guard lock(mutex_);
    scheduled_ = true;
  }
  wake_.notify_all();
}

void LentKeycodeRestorer::Run(std::stop_token stop) {
  DisplayPtr connection;  // opened the first time there is something to give back
  std::unique_lock lock(mutex_);
  while (wake_.wait(lock, stop, [this] { return scheduled_; }) && !stop.stop_requested()) {
    scheduled_ = false;
    lock.unlock();
    if (!connection) connection = OpenDisplay(display_name_);
    // Receivers further behind than the due time first read what they were sent.
    if (connection && AnyDueKeycodes(Clock::now())) {
      AwaitPingAnswers(connection.get(), std::chrono::milliseconds(kCatchUpLimitMs),
                       [&stop] { return stop.stop_requested(); });
    }
    const std::optional<Clock::time_point> next =
        connection && !stop.stop_requested() ? RestoreDueKeycodes(connection.get(), Clock::now()) : std::nullopt;
    lock.lock();
    if (next) {
      scheduled_ = true;  // the rest once they fall due; a stop ends the wait
      wake_.wait_until(lock, stop, *next, [] { return false; });
    }
  }
}

void LentKeycodeRestorer::Finish(Display* display) {
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
  if (HasKeycodeKeeper()) {
    // Even the keycodes already due go to the keeper: a receiver further behind than their due
    // time still reads them, and only the keeper waits for it (it pings the windows first).
    const std::vector<HandedKeycode> handed = HandOverLentKeycodes(Clock::now());
    if (handed.empty()) return;
    AnnounceKeptKeycodes(display, handed);
    if (StartKeycodeKeeper(DisplayString(display), handed)) {
      ForgetLentKeycodes();
      return;
    }
    for (const HandedKeycode& entry : handed) WithdrawKeptKeycode(display, entry.code);
  }
  const std::optional<Clock::time_point> latest = LatestDue();
  if (!latest) return;
  std::this_thread::sleep_until(std::min(*latest, Clock::now() + std::chrono::milliseconds(kCloseRestoreWaitMs)));
  RestoreDueKeycodes(display, Clock::time_point::max());
  XSync(display, False);
}

bool GiveBackKeycode(Display* display, KeyCode code, KeySym keysym) {
  int per_code = 0;
  KeySym* keysyms = XGetKeyboardMapping(display, code, 1, &per_code);
  const bool still_lent = keysyms != nullptr && per_code > 0 && keysyms[0] == keysym;
  if (keysyms != nullptr) XFree(keysyms);
  if (!still_lent) return false;
  ErrorTrap trap(display);
  MapKeycode(display, code, NoSymbol);
  return trap.Check() == 0;
}

bool AnyLentKeycodes() {
  std::lock_guard lock(BorrowMutex());
  return !Lent().empty();
}

}  // namespace qs::x11
