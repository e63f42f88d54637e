#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "automation/platform_services.h"
#include "automation/x11/x11_connection.h"
#include "automation/x11/x11_xlib.h"

namespace qs::x11 {

// Global hotkeys as passive key grabs on the root window of a connection of its own, one grab
// per NumLock/CapsLock variant. A combination another client grabbed fails with BadAccess.
// Presses arrive as events on that connection: Descriptor() is its socket.
class X11HotkeyRegistry : public HotkeyRegistry {
 public:
  explicit X11HotkeyRegistry(DisplayPtr display);
  ~X11HotkeyRegistry() override;

  bool Register(int id, int modifiers, int vk) override;
  void Unregister(int id) override;
  int Descriptor() const override;
  std::vector<int> TakePresses() override;

 private:
  struct Grab {
    KeyCode code = 0;
    unsigned int modifiers = 0;  // X modifier mask
  };
  void UngrabLocked(const Grab& grab);
  std::vector<unsigned int> LockVariantsLocked() const;

  mutable std::mutex mutex_;
  DisplayPtr display_;
  unsigned int alt_mask_ = Mod1Mask;
  unsigned int num_lock_mask_ = 0;
  std::map<int, Grab> grabs_;
};

}  // namespace qs::x11
