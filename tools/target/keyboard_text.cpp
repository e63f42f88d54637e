/*
 * Turns X key events into keysym names and typed UTF-8 text. KeyboardText tries to set up an input
 * method and context once; PressText asks that context for text, or without one converts what
 * XLookupString gives through iconv. Events should pass through Filter before they are looked up,
 * since the input method may consume them.
 */
#include "keyboard_text.h"

#include <X11/Xutil.h>
#include <iconv.h>
#include <langinfo.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace target {
namespace {

constexpr KeySym kUnicodeKeysymBase = 0x01000000;

// The lower bound leaves out offsets 0 to 0xFF; 0x01004E2D is inside the range, 0x01000041 is not.
bool IsUnicodeKeysym(KeySym keysym) {
  return keysym >= kUnicodeKeysymBase + 0x100 && keysym <= kUnicodeKeysymBase + 0x10FFFF;
}

std::string Convert(const char* from, std::string_view bytes) {
  iconv_t cd = iconv_open("UTF-8", from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  // Four output bytes for each input byte plus a little slack; if iconv still ran out of room, the
  // result would be an empty string.
  std::string out(bytes.size() * 4 + 8, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  char* dest = out.data();
  std::size_t out_left = out.size();
  const std::size_t result = iconv(cd, &in, &in_left, &dest, &out_left);
  iconv_close(cd);
  if (result == static_cast<std::size_t>(-1)) return {};
  out.resize(out.size() - out_left);
  return out;
}

std::string CodePointUtf8(std::uint32_t code_point) {
  // The bytes are laid out by hand to match UTF-32LE whatever the host's byte order: U+4E2D
  // becomes 2D 4E 00 00. Code points end at 10FFFF, so the top byte is zero.
  const std::array<char, 4> le = {static_cast<char>(code_point & 0xFF), static_cast<char>((code_point >> 8) & 0xFF),
                                  static_cast<char>((code_point >> 16) & 0xFF), 0};
  return Convert("UTF-32LE", std::string_view(le.data(), le.size()));
}

std::string Printable(std::string text) {
  std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7f'; });
  return text;
}

}  // namespace

std::string KeysymName(KeySym keysym) {
  if (keysym == NoSymbol) return "NoSymbol";
  const char* name = XKeysymToString(keysym);
  std::array<char, 24> text{};
  // Only a "U" followed by nothing but hex digits counts as generic. The test also decides what is
  // freed below, and other names are Xlib's own storage, which must not be freed.
  const bool generic = IsUnicodeKeysym(keysym) && name != nullptr && name[0] == 'U' &&
                       std::string_view(name).size() <= 9 &&
                       std::string_view(name).find_first_not_of("0123456789ABCDEFabcdef", 1) == std::string_view::npos;
  if (IsUnicodeKeysym(keysym) && (name == nullptr || generic)) {
    // Xlib makes the generic "U4E2D" name on the heap and leaves it to the caller.
    if (generic) XFree(const_cast<char*>(name));
    std::snprintf(text.data(), text.size(), "U+%04lX", keysym - kUnicodeKeysymBase);
    return text.data();
  }
  if (name != nullptr) return name;
  std::snprintf(text.data(), text.size(), "0x%lx", keysym);
  return text.data();
}

KeyboardText::KeyboardText(Display* display, Window window) {
  im_ = XOpenIM(display, nullptr, nullptr, nullptr);
  if (im_ == nullptr) return;
  ic_ = XCreateIC(im_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, window, XNFocusWindow,
                  window, nullptr);
  // Either both handles are set or neither is, so PressText can choose its path by looking at ic_
  // alone.
  if (ic_ == nullptr) {
    XCloseIM(im_);
    im_ = nullptr;
    return;
  }
  XGetICValues(ic_, XNFilterEvents, &extra_mask_, nullptr);
  XSetICFocus(ic_);
}

KeyboardText::~KeyboardText() {
  // The context belongs to the input method, so it goes first.
  if (ic_ != nullptr) XDestroyIC(ic_);
  if (im_ != nullptr) XCloseIM(im_);
}

bool KeyboardText::Filter(XEvent& event) { return XFilterEvent(&event, None) == True; }

KeySym KeyboardText::Keysym(XKeyEvent& event) const {
  KeySym keysym = NoSymbol;
  std::array<char, 32> ignored{};
  XLookupString(&event, ignored.data(), static_cast<int>(ignored.size()), &keysym, nullptr);
  return keysym;
}

std::string KeyboardText::PressText(XKeyEvent& event) const {
  if (ic_ != nullptr) {
    std::string text(64, '\0');
    KeySym keysym = NoSymbol;
    Status status = 0;
    int length = Xutf8LookupString(ic_, &event, text.data(), static_cast<int>(text.size()), &keysym, &status);
    if (status == XBufferOverflow) {
      // On overflow the returned length is the number of bytes needed, so the same event is looked
      // up again with a buffer of that size.
      text.resize(static_cast<std::size_t>(length));
      length = Xutf8LookupString(ic_, &event, text.data(), length, &keysym, &status);
    }
    // Other statuses carry no characters, for instance a key that yields only a keysym.
    if (status != XLookupChars && status != XLookupBoth) return {};
    text.resize(static_cast<std::size_t>(length));
    return Printable(text);
  }
  std::array<char, 64> bytes{};
  KeySym keysym = NoSymbol;
  const int length = XLookupString(&event, bytes.data(), static_cast<int>(bytes.size()), &keysym, nullptr);
  if (IsUnicodeKeysym(keysym)) return Printable(CodePointUtf8(static_cast<std::uint32_t>(keysym - kUnicodeKeysymBase)));
  // XLookupString gives the text in the locale's encoding.
  return Printable(Convert(nl_langinfo(CODESET), std::string_view(bytes.data(), static_cast<std::size_t>(length))));
}

}  // namespace target
