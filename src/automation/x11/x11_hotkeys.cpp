#include "automation/x11/x11_hotkeys.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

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
  for (const auto& [id, grab] : grabs_) UngrabLocked(grab);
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

void X11HotkeyRegistry::UngrabLocked(const Grab& grab) {
  Display* d = display_.get();
  ErrorTrap trap(d);
  for (unsigned int variant : LockVariantsLocked()) {
    XUngrabKey(d, grab.code, grab.modifiers | variant, DefaultRootWindow(d));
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
  Grab grab{code, 0};
  if ((modifiers & kHotkeyCtrl) != 0) grab.modifiers |= ControlMask;
  if ((modifiers & kHotkeyShift) != 0) grab.modifiers |= ShiftMask;
  if ((modifiers & kHotkeyAlt) != 0) grab.modifiers |= alt_mask_;
  for (const auto& [other_id, other] : grabs_) {
    if (other.code == grab.code && other.modifiers == grab.modifiers) return false;
  }
  ErrorTrap trap(d);
  for (unsigned int variant : LockVariantsLocked()) {
    XGrabKey(d, code, grab.modifiers | variant, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync);
  }
  if (trap.Check() != 0) {  // BadAccess: another client holds (one variant of) it
    UngrabLocked(grab);
    return false;
  }
  grabs_[id] = grab;
  return true;
}

void X11HotkeyRegistry::Unregister(int id) {
  std::lock_guard lock(mutex_);
  const auto found = grabs_.find(id);
  if (found == grabs_.end()) return;
  const KeyCode code = found->second.code;
  UngrabLocked(found->second);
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
  const unsigned int relevant = ControlMask | ShiftMask | alt_mask_;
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
      for (const auto& [id, grab] : grabs_) {
        if (grab.code == code && grab.modifiers == (event.xkey.state & relevant)) {
          held_.insert(code);
          presses.push_back(id);
          break;
        }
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
