#pragma once

#include "automation/x11/x11_xlib.h"

namespace qs::x11 {

// The X keysym of a Windows virtual-key code (the codes of the script and hotkey key tables,
// the numeric keypad and the left/right modifiers); NoSymbol for a code without one. Letters
// give their lower-case keysym, the one on a key's first level.
KeySym KeysymOfVirtualKey(int vk);

}  // namespace qs::x11
