#include "automation/x11/x11_hotkeys.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include <algorithm>
#include <bit>

#include "automation/x11/x11_keys.h"

namespace qs::x11 {

namespace {

// The modifier bit that carries one of the keysyms (Alt and NumLock move between Mod1-Mod5).
unsigned int MaskOfModifierKey(Display* display, KeySym keysym) {
  XModifierKeymap* map = XGetModifierMapping(display);
  if (map == nullptr) return 0;
  const KeyCode code = XKeysymToKeycode(display, keysym);
  unsigned int mask = 0;
  for (int modifier = 0; modifier < 8 && code != 0 && mask == 0; ++modifier) {
    for (int i = 0; i < map->max_keypermod; ++i) {
      if (map->modifiermap[modifier * map->max_keypermod + i] == code) {
        mask = 1u << modifier;
        break;
      }
    }
  }
  XFreeModifiermap(map);
  return mask;
}

}  // namespace

X11HotkeyRegistry::X11HotkeyRegistry(DisplayPtr display, AutoRepeat repeat) : display_(std::move(display)) {
  if (!display_) return;
  if (const unsigned int alt = MaskOfModifierKey(display_.get(), XK_Alt_L)) alt_mask_ = alt;
  num_lock_mask_ = MaskOfModifierKey(display_.get(), XK_Num_Lock);
  super_mask_ = MaskOfModifierKey(display_.get(), XK_Super_L);
  // Repeats as presses alone, so that a release always ends a hold.
  Bool detectable = False;
  if (repeat == AutoRepeat::kAsked) XkbSetDetectableAutoRepeat(display_.get(), True, &detectable);
  repeats_as_pairs_ = detectable == False;
  WatchReleases();
}

void X11HotkeyRegistry::WatchReleases() {
  Display* d = display_.get();
  int opcode = 0;
  int first_event = 0;
  int first_error = 0;
  if (!XQueryExtension(d, "XInputExtension", &opcode, &first_event, &first_error)) return;
  // Raw events reach a client whoever has the keyboard from version 2.1 on.
  int major = 2;
  int minor = 2;
  if (XIQueryVersion(d, &major, &minor) != Success || (major == 2 && minor < 1)) return;
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_RawKeyRelease);
  XIEventMask mask{XIAllDevices, static_cast<int>(sizeof bits), bits};
  ErrorTrap trap(d);
  XISelectEvents(d, DefaultRootWindow(d), &mask, 1);
  if (trap.Check() == 0) xi_opcode_ = opcode;
}

X11HotkeyRegistry::~X11HotkeyRegistry() {
  std::lock_guard lock(mutex_);
  if (!display_) return;
  // One at a time, so that a combination two hotkeys shared goes with the last of them.
  while (!grabs_.empty()) {
    const auto first = grabs_.begin();
    const int id = first->first;
    const Grab grab = std::move(first->second);
    grabs_.erase(first);
    UngrabLocked(id, grab);
  }
  XSync(display_.get(), False);
}

std::vector<unsigned int> X11HotkeyRegistry::LockVariantsLocked() const {
  std::vector<unsigned int> variants{0, LockMask};
  if (num_lock_mask_ != 0) {
    variants.push_back(num_lock_mask_);
    variants.push_back(num_lock_mask_ | LockMask);
  }
  return variants;
}

std::vector<unsigned int> X11HotkeyRegistry::HeldVariantsLocked(unsigned int own) const {
  // Every combination of the modifiers the hotkey does not use itself: a script holding Shift,
  // or a user holding Super, must not turn Ctrl+F9 into a combination nobody grabbed. A key
  // without modifiers of its own (F10) keeps to itself: Shift+F10, Ctrl+F10 and Alt+F10 are
  // other programs' keys, or other hotkeys of this one.
  if (own == 0) return {};
  std::vector<unsigned int> others;
  for (const unsigned int mask :
       {static_cast<unsigned int>(ShiftMask), static_cast<unsigned int>(ControlMask), alt_mask_, super_mask_}) {
    if (mask != 0 && (own & mask) == 0 && std::find(others.begin(), others.end(), mask) == others.end()) {
      others.push_back(mask);
    }
  }
  std::vector<unsigned int> variants;
  for (unsigned int subset = 1; subset < (1u << others.size()); ++subset) {
    unsigned int held = 0;
    for (std::size_t i = 0; i < others.size(); ++i) {
      if ((subset & (1u << i)) != 0) held |= others[i];
    }
    for (unsigned int lock : LockVariantsLocked()) variants.push_back(held | lock);
  }
  return variants;
}

void X11HotkeyRegistry::UngrabLocked(int id, const Grab& grab) {
  Display* d = display_.get();
  ErrorTrap trap(d);
  for (unsigned int mask : grab.masks) {
    // Another hotkey on the same key may hold the same combination (F10 with Ctrl held is
    // Ctrl+F10): a grab is one per client, so it stays while that one needs it.
    bool shared = false;
    for (const auto& [other_id, other] : grabs_) {
      shared = shared || (other_id != id && other.code == grab.code &&
                          std::find(other.masks.begin(), other.masks.end(), mask) != other.masks.end());
    }
    if (!shared) XUngrabKey(d, grab.code, mask, DefaultRootWindow(d));
  }
  trap.Check();
}

bool X11HotkeyRegistry::Register(int id, int modifiers, int vk) {
  std::lock_guard lock(mutex_);
  if (!display_ || grabs_.contains(id)) return false;
  Display* d = display_.get();
  const KeySym keysym = KeysymOfVirtualKey(vk);
  const KeyCode code = keysym == NoSymbol ? 0 : XKeysymToKeycode(d, keysym);
  if (code == 0) return false;
  Grab grab{code, 0, {}};
  if ((modifiers & kHotkeyCtrl) != 0) grab.modifiers |= ControlMask;
  if ((modifiers & kHotkeyShift) != 0) grab.modifiers |= ShiftMask;
  if ((modifiers & kHotkeyAlt) != 0) grab.modifiers |= alt_mask_;
  for (const auto& [other_id, other] : grabs_) {
    if (other.code == grab.code && other.modifiers == grab.modifiers) return false;
  }
  {
    ErrorTrap trap(d);
    for (unsigned int variant : LockVariantsLocked()) {
      XGrabKey(d, code, grab.modifiers | variant, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync);
      grab.masks.push_back(grab.modifiers | variant);
    }
    if (trap.Check() != 0) {  // BadAccess: another client holds (one variant of) it
      UngrabLocked(id, grab);
      return false;
    }
  }
  // With other modifiers held as well: each one another client holds already is left to it.
  for (unsigned int variant : HeldVariantsLocked(grab.modifiers)) {
    ErrorTrap trap(d);
    XGrabKey(d, code, grab.modifiers | variant, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync);
    if (trap.Check() == 0) grab.masks.push_back(grab.modifiers | variant);
  }
  grabs_[id] = grab;
  return true;
}

void X11HotkeyRegistry::Unregister(int id) {
  std::lock_guard lock(mutex_);
  const auto found = grabs_.find(id);
  if (found == grabs_.end()) return;
  const KeyCode code = found->second.code;
  UngrabLocked(id, found->second);
  grabs_.erase(found);
  // Its release may never reach this connection now; a key another grab still uses stays held.
  bool still_grabbed = false;
  for (const auto& [other_id, other] : grabs_) still_grabbed = still_grabbed || other.code == code;
  if (!still_grabbed) held_.erase(code);
}

int X11HotkeyRegistry::Descriptor() const {
  std::lock_guard lock(mutex_);
  return display_ ? ConnectionNumber(display_.get()) : -1;
}

int X11HotkeyRegistry::HotkeyOfLocked(KeyCode code, unsigned int held) const {
  // The hotkey whose own modifiers are all held, and the most of them: with Ctrl held, F10 is
  // Ctrl+F10 when both are hotkeys, and F10 when only F10 is.
  int best = kNone;
  int best_count = -1;
  for (const auto& [id, grab] : grabs_) {
    if (grab.code != code || (grab.modifiers & ~held) != 0) continue;
    const int count = std::popcount(grab.modifiers);
    if (count > best_count) {
      best = id;
      best_count = count;
    }
  }
  return best;
}

bool X11HotkeyRegistry::TakeRepeatPressLocked(const XKeyEvent& release) {
  Display* d = display_.get();
  if (XEventsQueued(d, QueuedAfterReading) == 0) return false;
  XEvent next{};
  XPeekEvent(d, &next);
  if (next.type != kKeyPressEvent || next.xkey.keycode != release.keycode || next.xkey.time != release.time) {
    return false;
  }
  XNextEvent(d, &next);
  return true;
}

bool X11HotkeyRegistry::TakeRawReleaseLocked(XEvent& event) {
  if (xi_opcode_ < 0 || event.type != GenericEvent || event.xcookie.extension != xi_opcode_) return false;
  Display* d = display_.get();
  if (XGetEventData(d, &event.xcookie)) {
    if (event.xcookie.evtype == XI_RawKeyRelease) {
      held_.erase(static_cast<KeyCode>(static_cast<const XIRawEvent*>(event.xcookie.data)->detail));
    }
    XFreeEventData(d, &event.xcookie);
  }
  return true;
}

std::vector<int> X11HotkeyRegistry::TakePresses() {
  std::lock_guard lock(mutex_);
  std::vector<int> presses;
  if (!display_) return presses;
  Display* d = display_.get();
  const unsigned int relevant = ControlMask | ShiftMask | alt_mask_ | super_mask_;
  bool let_go = false;
  do {
    let_go = false;
    while (XPending(d) > 0) {
      XEvent event{};
      XNextEvent(d, &event);
      if (TakeRawReleaseLocked(event)) continue;
      if (event.type != kKeyPressEvent && event.type != kKeyReleaseEvent) continue;
      const auto code = static_cast<KeyCode>(event.xkey.keycode);
      if (event.type == kKeyReleaseEvent) {
        if (repeats_as_pairs_ && held_.contains(code) && TakeRepeatPressLocked(event.xkey)) continue;
        held_.erase(code);
        continue;
      }
      // The press made the grab take the whole keyboard until the key is let go: keys typed
      // or let go meanwhile (a run's keys, a stop's releases) would come here instead of to
      // the window with the focus. Seeing releases without the grab, it lets go at once.
      let_go = let_go || xi_opcode_ >= 0;
      if (held_.contains(code)) continue;  // a repeat of a key already reported
      if (const int id = HotkeyOfLocked(code, event.xkey.state & relevant); id != kNone) {
        held_.insert(code);
        presses.push_back(id);
      }
    }
    if (let_go) {
      XUngrabKeyboard(d, CurrentTime);
      XSync(d, False);  // before any press is acted on; events read meanwhile are taken above
    }
  } while (let_go);
  return presses;
}

}  // namespace qs::x11
