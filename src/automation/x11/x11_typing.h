#pragma once

#include <string_view>
#include <vector>

#include "automation/x11/x11_keymap.h"
#include "automation/x11/x11_xlib.h"

namespace qs::x11 {

// The keysyms that type a UTF-8 text: Latin-1 characters as themselves, others as Unicode
// keysyms, line ends as Return (CR LF counts once), tabs as Tab; other control characters
// and bytes that are not UTF-8 are dropped.
std::vector<KeySym> KeysymsOfText(std::string_view utf8);

enum class TypingRoute {
  kSendEvent,  // key events sent to the window itself; focus and pointer untouched
  kXTest,      // real key presses to the window with the input focus
};

// Types the keysyms with `mapper` (of the same connection). Characters no key carries go on
// spare keycodes, as many at a time as there are spare keycodes, which get their empty mapping
// back afterwards. True when every keysym was typed. Returns once the server has all events.
bool TypeKeysyms(Display* display, KeyMapper& mapper, Window window, const std::vector<KeySym>& keysyms,
                 TypingRoute route);

}  // namespace qs::x11
