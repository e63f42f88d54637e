/*
 * Answers questions about an X display: colours, geometry, titles, stacking, held input and the
 * keyboard map. The commands that take arguments parse the numbers first and return 2 when one is
 * malformed, then start an ErrorTrap so that a vanished window becomes status 1 instead of ending
 * the process. They consult Failed() before reporting success, because it waits for the server's
 * errors to arrive. The number parsers and the trap are shared through the header.
 */
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <bit>
#include <charconv>
#include <cstdio>
#include <string>

#include "probe.h"

namespace probe {
namespace {

// One slot for the whole process, cleared when a trap starts, so traps must not overlap: the
// second would wipe the first one's error.
int g_error_code = 0;

int RecordError(Display*, XErrorEvent* error) {
  g_error_code = error->error_code;
  return 0;
}

// Scales one colour channel to 8 bits, whatever its width in the visual. With mask 0xF800 and
// pixel 0xF800 the value is 31 over 5 bits, and 31 << 3 gives 248, so full red prints as F8, not
// FF; a 10-bit 1023 becomes 1023 >> 2 = 255. A zero mask returns early, since countr_zero would
// give the type's full width and a shift by that is undefined.
unsigned Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  const unsigned long value = (pixel & mask) >> std::countr_zero(mask);
  const int bits = std::popcount(mask);
  return static_cast<unsigned>(bits >= 8 ? value >> (bits - 8) : value << (8 - bits));
}

}  // namespace

ErrorTrap::ErrorTrap(Display* display) : display_(display) {
  // Errors from earlier requests must reach the earlier handler first, or they would be counted
  // against this trap.
  XSync(display, False);
  g_error_code = 0;
  previous_ = XSetErrorHandler(RecordError);
}

ErrorTrap::~ErrorTrap() {
  // Late errors have to arrive while RecordError is still installed; after the restore they would
  // go to the previous handler.
  XSync(display_, False);
  XSetErrorHandler(previous_);
}

bool ErrorTrap::Failed() {
  XSync(display_, False);
  return g_error_code != 0;
}

bool ReadInt(const std::string& text, int* value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *value);
  // The whole text must be the number: "12x", "+5", " 5" and a value too large for int are
  // refused, while "-5" is accepted.
  return !text.empty() && ec == std::errc() && ptr == end;
}

bool ReadWindow(const std::string& text, Window* window) {
  // from_chars takes no 0x prefix, so it is skipped here and base 16 chosen: 0x1F and 31 give the
  // same id. A bare "0x" leaves begin == end and is refused.
  const bool hex = text.starts_with("0x") || text.starts_with("0X");
  const char* begin = text.data() + (hex ? 2 : 0);
  const char* end = text.data() + text.size();
  unsigned long value = 0;
  auto [ptr, ec] = std::from_chars(begin, end, value, hex ? 16 : 10);
  *window = value;
  if (begin == end || ec != std::errc() || ptr != end) {
    std::fprintf(stderr, "probe: bad window id '%s'\n", text.c_str());
    return false;
  }
  return true;
}

int Pixel(Display* display, const Args& args) {
  Window window = 0;
  int x = 0;
  int y = 0;
  if (!ReadWindow(args[0], &window) || !ReadInt(args[1], &x) || !ReadInt(args[2], &y)) return 2;
  ErrorTrap trap(display);
  XWindowAttributes attributes{};
  XImage* image = nullptr;
  if (XGetWindowAttributes(display, window, &attributes) != 0) {
    image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  }
  // A point outside the window, or a window that is not viewable, makes XGetImage fail with
  // BadMatch, which ends here.
  if (trap.Failed() || image == nullptr) {
    std::fprintf(stderr, "probe: cannot read the pixel at %d,%d of window %lu\n", x, y, window);
    if (image != nullptr) XDestroyImage(image);
    return 1;
  }
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  const Visual* visual = attributes.visual;
  std::printf("%02X%02X%02X\n", Channel(pixel, visual->red_mask), Channel(pixel, visual->green_mask),
              Channel(pixel, visual->blue_mask));
  return 0;
}

int Capture(Display* display, const Args& args) {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  // Sizes must be positive before the casts to unsigned below, where -1 would become 4294967295.
  if (!ReadInt(args[0], &x) || !ReadInt(args[1], &y) || !ReadInt(args[2], &width) || !ReadInt(args[3], &height) ||
      width <= 0 || height <= 0) {
    return 2;
  }
  const Window root = DefaultRootWindow(display);
  ErrorTrap trap(display);
  XWindowAttributes attributes{};
  XImage* image = nullptr;
  if (XGetWindowAttributes(display, root, &attributes) != 0) {
    // One request covers the whole area, so the rows belong to the same moment.
    image =
        XGetImage(display, root, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
  }
  if (trap.Failed() || image == nullptr) {
    std::fprintf(stderr, "probe: cannot read the screen area %d,%d %dx%d\n", x, y, width, height);
    if (image != nullptr) XDestroyImage(image);
    return 1;
  }
  const Visual* visual = attributes.visual;
  std::string row;
  for (int line = 0; line < height; ++line) {
    row.clear();
    for (int column = 0; column < width; ++column) {
      const unsigned long pixel = XGetPixel(image, column, line);
      char hex[8];
      std::snprintf(hex, sizeof hex, "%02X%02X%02X", Channel(pixel, visual->red_mask),
                    Channel(pixel, visual->green_mask), Channel(pixel, visual->blue_mask));
      row += hex;
    }
    std::printf("%s\n", row.c_str());
  }
  XDestroyImage(image);
  return 0;
}

int Geometry(Display* display, const Args& args) {
  Window window = 0;
  if (!ReadWindow(args[0], &window)) return 2;
  ErrorTrap trap(display);
  XWindowAttributes attributes{};
  int x = 0;
  int y = 0;
  Window child = 0;
  // Translating the window's own 0,0 gives its place on the root even when a window manager has
  // reparented it; attributes.x and y are relative to the parent. The && keeps attributes.root
  // unused unless it was filled in.
  const bool ok = XGetWindowAttributes(display, window, &attributes) != 0 &&
                  XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child) != 0;
  if (trap.Failed() || !ok) {
    std::fprintf(stderr, "probe: no window %lu\n", window);
    return 1;
  }
  std::printf("%d %d %d %d\n", x, y, attributes.width, attributes.height);
  return 0;
}

int Title(Display* display, const Args& args) {
  Window window = 0;
  if (!ReadWindow(args[0], &window)) return 2;
  ErrorTrap trap(display);
  std::string title;
  bool found = false;
  if (args[1] == "net") {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The length 4096 counts 32-bit units, so at most 16384 bytes are read.
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 4096, False,
                           XInternAtom(display, "UTF8_STRING", False), &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
      title.assign(reinterpret_cast<const char*>(data), count);
      // count is in items, which are single bytes only at format 8.
      found = format == 8;
      XFree(data);
    }
  } else {
    XTextProperty property{};
    char** list = nullptr;
    int count = 0;
    if (XGetWMName(display, window, &property) != 0) {
      // A positive result counts characters that could not be converted and a negative one is an
      // error, so a partly decoded title still passes.
      if (Xutf8TextPropertyToTextList(display, &property, &list, &count) >= Success && count > 0) {
        title = list[0];
        found = true;
      }
      if (list != nullptr) XFreeStringList(list);
      XFree(property.value);
    }
  }
  if (trap.Failed() || !found) {
    std::fprintf(stderr, "probe: window %lu has no %s title\n", window, args[1].c_str());
    return 1;
  }
  std::printf("%s\n", title.c_str());
  return 0;
}

int Exists(Display* display, const Args& args) {
  Window window = 0;
  if (!ReadWindow(args[0], &window)) return 2;
  ErrorTrap trap(display);
  XWindowAttributes attributes{};
  const bool ok = XGetWindowAttributes(display, window, &attributes) != 0;
  return ok && !trap.Failed() ? 0 : 1;
}

int Held(Display* display, const Args&) {
  char keys[32] = {};
  XQueryKeymap(display, keys);
  for (int code = 0; code < 256; ++code) {
    // Keycode 38 is bit 6 of byte 4: 38 / 8 = 4, 38 % 8 = 6.
    if (((keys[code / 8] >> (code % 8)) & 1) == 0) continue;
    // Group 0, level 0 is the unshifted symbol, so a held Shift does not change the name printed;
    // a key without a name is printed as its keycode.
    const KeySym keysym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(code), 0, 0);
    const char* name = keysym == NoSymbol ? nullptr : XKeysymToString(keysym);
    std::printf("key %s\n", name != nullptr ? name : std::to_string(code).c_str());
  }
  Window root = None;
  Window child = None;
  int x = 0;
  int y = 0;
  unsigned int mask = 0;
  // Only the mask matters here, so both coordinate pairs are written to the same x and y.
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &x, &y, &mask);
  const unsigned int buttons[] = {Button1Mask, Button2Mask, Button3Mask, Button4Mask, Button5Mask};
  for (int i = 0; i < 5; ++i) {
    if ((mask & buttons[i]) != 0) std::printf("button %d\n", i + 1);
  }
  return 0;
}

int Stacking(Display* display, const Args&) {
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return 1;
  for (unsigned int i = 0; i < count; ++i) {  // the server lists them bottom first
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable) {
      std::printf("%lu\n", children[i]);
    }
  }
  if (children != nullptr) XFree(children);
  return 0;
}

int Keymap(Display* display, const Args&) {
  int min_code = 0;
  int max_code = 0;
  XDisplayKeycodes(display, &min_code, &max_code);
  int per_code = 0;
  KeySym* keysyms = XGetKeyboardMapping(display, static_cast<KeyCode>(min_code), max_code - min_code + 1, &per_code);
  if (keysyms == nullptr) return 1;
  for (int code = min_code; code <= max_code; ++code) {
    std::printf("%d", code);
    // The array is flat, per_code entries for each keycode from min_code on: with min_code 8 and
    // per_code 7, level 1 of code 10 is entry (10 - 8) * 7 + 1 = 15.
    for (int level = 0; level < per_code; ++level) std::printf(" %lx", keysyms[(code - min_code) * per_code + level]);
    std::printf("\n");
  }
  XFree(keysyms);
  return 0;
}

}  // namespace probe
