#include "automation/x11/x11_typing.h"

#include <X11/keysym.h>
#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "automation/x11/x11_input.h"
#include "automation/x11/x11_keymap.h"
#include "core/interruption.h"

namespace qs::x11 {

namespace {

// UTF-8 to code points through iconv; an invalid byte is skipped.
std::u32string CodePointsOf(std::string_view utf8) {
  std::u32string result;
  iconv_t converter = iconv_open("UTF-32LE", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return result;
  std::string input(utf8);
  char* in = input.data();
  std::size_t in_left = input.size();
  std::string output(input.size() * 4 + 4, '\0');
  while (in_left > 0) {
    char* out = output.data();
    std::size_t out_left = output.size();
    const std::size_t done = iconv(converter, &in, &in_left, &out, &out_left);
    const std::size_t bytes = output.size() - out_left;
    for (std::size_t i = 0; i + 4 <= bytes; i += 4) {
      const auto byte = [&](std::size_t k) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(output[i + k]));
      };
      result.push_back(static_cast<char32_t>(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24));
    }
    if (done == static_cast<std::size_t>(-1) && in_left > 0) {
      ++in;  // not UTF-8 (or cut short): skip a byte and go on
      --in_left;
    }
  }
  iconv_close(converter);
  return result;
}

}  // namespace

std::vector<KeySym> KeysymsOfText(std::string_view utf8) {
  const std::u32string text = CodePointsOf(utf8);
  std::vector<KeySym> keysyms;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'\r') {
      if (i + 1 >= text.size() || text[i + 1] != U'\n') keysyms.push_back(XK_Return);
    } else if (c == U'\n') {
      keysyms.push_back(XK_Return);
    } else if (c == U'\t') {
      keysyms.push_back(XK_Tab);
    } else if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)) {
      keysyms.push_back(static_cast<KeySym>(c));
    } else if (c > 0xFF && c <= 0x10FFFF) {
      keysyms.push_back(static_cast<KeySym>(0x01000000u | c));
    }
  }
  return keysyms;
}

bool TypeKeysyms(Display* display, KeyMapper& mapper, Window window, const std::vector<KeySym>& keysyms,
                 TypingRoute route) {
  mapper.Refresh();
  bool complete = true;
  const auto type = [&](const KeyStroke& stroke) {
    if (route == TypingRoute::kSendEvent) {
      const unsigned int state = stroke.shift ? ShiftMask : 0;
      SendKey(display, window, stroke.code, state, true);
      SendKey(display, window, stroke.code, state, false);
      return;
    }
    const bool shift = stroke.shift && mapper.ShiftKey() != 0;
    if (shift) FakeKey(display, mapper.ShiftKey(), true);
    FakeKey(display, stroke.code, true);
    FakeKey(display, stroke.code, false);
    if (shift) FakeKey(display, mapper.ShiftKey(), false);
  };
  // Runs of keysyms whose lent ones (missing from the keyboard, or lent before) fit on the
  // spare keycodes together.
  // A stop ends the text between two characters: a long text (or one that must wait for
  // keycodes to be free again) never holds up the end of a run.
  std::size_t start = 0;
  while (start < keysyms.size() && !InterruptionRequested()) {
    std::vector<KeySym> lent;
    std::size_t end = start;
    for (; end < keysyms.size(); ++end) {
      const KeySym keysym = keysyms[end];
      const std::optional<KeyStroke> stroke = mapper.Stroke(keysym);
      if (stroke && !KeyMapper::IsLent(stroke->code)) continue;
      if (std::find(lent.begin(), lent.end(), keysym) != lent.end()) continue;
      if (static_cast<int>(lent.size()) == mapper.SpareCount()) break;
      lent.push_back(keysym);
    }
    if (end == start) {  // not even one spare keycode
      complete = false;
      ++start;
      continue;
    }
    if (!mapper.Borrow(lent)) complete = false;
    for (std::size_t i = start; i < end && !InterruptionRequested(); ++i) {
      const std::optional<KeyStroke> stroke = mapper.Stroke(keysyms[i]);
      if (stroke) {
        type(*stroke);
      } else {
        complete = false;
      }
    }
    mapper.Release();
    start = end;
  }
  XSync(display, False);
  return complete;
}

}  // namespace qs::x11
