#pragma once

#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "automation/platform_services.h"
#include "automation/x11/x11_connection.h"
#include "automation/x11/x11_xlib.h"

namespace qs::x11 {

// Global hotkeys as passive key grabs on the root window of a connection of its own, one grab
// per NumLock/CapsLock variant. A combination another client grabbed fails with BadAccess.
// A hotkey with modifiers of its own (Ctrl+F9) is grabbed as well with every combination of
// the modifiers it does not use (Shift, Ctrl, Alt, Super), so that it fires while a script or
// the user holds one of them; a press then goes to the hotkey with the most of its own
// modifiers held. A plain key (F10) keeps to itself and its lock variants.
// Presses arrive as events on that connection: Descriptor() is its socket.
//
// One physical press is one press, however long the key is held: a held key auto-repeats, and
// a held hotkey would otherwise toggle what it starts at every repeat. The connection asks for
// detectable auto-repeat (repeats come as presses without releases); a grabbed key that was
// pressed counts as held until its release (or until no grab uses it any more), and presses
// of a held key are dropped, also when a modifier was let go meanwhile. A server without
// detectable auto-repeat sends each repeat as a release and a press with one time stamp; there
// such a pair is dropped as well when the press has already arrived with the release (a new
// press within the millisecond of the release passes for a repeat there).
//
// A press makes the grab take the whole keyboard until the key is let go. The registry lets go
// of it at once, so that keys pressed and let go meanwhile (a run's keys, a stop's releases)
// reach the window with the focus, and hears the release through the input extension's raw
// events; that window sees the hotkey's release alone.
class X11HotkeyRegistry : public HotkeyRegistry {
 public:
  // How the server reports a held key's repeats. kAsked asks for detectable auto-repeat;
  // kAsPairs leaves the connection as it is, as on a server without it (for the tests).
  enum class AutoRepeat { kAsked, kAsPairs };

  explicit X11HotkeyRegistry(DisplayPtr display, AutoRepeat repeat = AutoRepeat::kAsked);
  ~X11HotkeyRegistry() override;

  bool Register(int id, int modifiers, int vk) override;
  void Unregister(int id) override;
  int Descriptor() const override;
  std::vector<int> TakePresses() override;

 private:
  struct Grab {
    KeyCode code = 0;
    unsigned int modifiers = 0;       // X modifier mask of the hotkey itself
    std::vector<unsigned int> masks;  // every combination grabbed for it
  };
  static constexpr int kNone = -1;
  // Ungrabs what `grab` holds and no other hotkey holds too.
  void UngrabLocked(int id, const Grab& grab);
  std::vector<unsigned int> LockVariantsLocked() const;
  // The lock variants of every non-empty combination of the modifiers not in `own`; none when
  // `own` is empty.
  std::vector<unsigned int> HeldVariantsLocked(unsigned int own) const;
  // The id of the hotkey a press of `code` with the modifiers `held` is; kNone for none.
  int HotkeyOfLocked(KeyCode code, unsigned int held) const;
  // True when `release` and the press queued right after it are one auto-repeat; takes the press.
  bool TakeRepeatPressLocked(const XKeyEvent& release);
  // Asks for the raw key releases of every keyboard, which arrive while others have the keyboard.
  void WatchReleases();
  // True for a raw input event; a raw release ends the hold of its key.
  bool TakeRawReleaseLocked(XEvent& event);

  mutable std::mutex mutex_;
  DisplayPtr display_;
  unsigned int alt_mask_ = Mod1Mask;
  unsigned int num_lock_mask_ = 0;
  unsigned int super_mask_ = 0;
  std::map<int, Grab> grabs_;
  std::set<KeyCode> held_;         // grabbed keys pressed and not yet released
  bool repeats_as_pairs_ = false;  // the server sends repeats as release and press pairs
  int xi_opcode_ = -1;             // the input extension's, when its raw releases are watched
};

}  // namespace qs::x11
