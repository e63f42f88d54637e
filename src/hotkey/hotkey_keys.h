#pragma once

#include <string_view>

namespace qs {

// The virtual-key code of a hotkey's main key as the user types it in the hotkey window: the
// digits, the letters, F1 to F12, the punctuation keys and a few named keys ("pgup", "esc",
// "space", ...). The name is compared without regard to ASCII case; 0 when no key has that
// name, and the registration of such a hotkey fails.
int HotkeyKeyCode(std::string_view name);

}  // namespace qs
