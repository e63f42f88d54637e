#pragma once

#include <X11/Xlib.h>

#include <string>

namespace target {

// The keysym's name as event lines report it: the X name, "U+XXXX" for a Unicode keysym that has
// only the generic name, "0x..." for a keysym X has no name for
// ("NoSymbol" when the key has none, as after its keycode was remapped back).
std::string KeysymName(KeySym keysym);

// What key presses type. Goes through an input method (the X locale's own one when no input
// method server runs), which turns Unicode keysyms (0x01000000 + code point) into characters;
// without one, falls back to XLookupString (in the locale's encoding) and the code point of a
// Unicode keysym.
class KeyboardText {
 public:
  KeyboardText(Display* display, Window window);
  ~KeyboardText();
  KeyboardText(const KeyboardText&) = delete;
  KeyboardText& operator=(const KeyboardText&) = delete;

  // Events the input method wants the window to select as well.
  long ExtraEventMask() const { return extra_mask_; }
  // True when the input method consumed the event (part of a compose sequence, for one).
  bool Filter(XEvent& event);

  KeySym Keysym(XKeyEvent& event) const;
  // Printable UTF-8 text of a key press; control characters (Return, BackSpace, Tab…) left out.
  std::string PressText(XKeyEvent& event) const;

 private:
  XIM im_ = nullptr;
  XIC ic_ = nullptr;
  long extra_mask_ = 0;
};

}  // namespace target
