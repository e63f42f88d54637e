/*
 * Parses the command line into an Options value and holds the usage text. ParseOptions walks the
 * arguments in name and value pairs and hands each value to a small Read function, which reports a
 * malformed one by returning false. Those readers share Split and ReadInt, and they may fill part
 * of their output before failing, so results count only on success. The first bad argument ends
 * the parse with a message in *error.
 */
#include "options.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>

namespace target {
namespace {

// The whole text must be one decimal number. from_chars skips no spaces and takes no leading plus,
// and a value too large for int comes back as an error.
bool ReadInt(std::string_view text, int* value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *value);
  // Checking ptr refuses trailing characters: "12px" stops at 'p', short of the end.
  return ec == std::errc() && ptr == end;
}

// Splits on a separator character; an empty piece stays as an empty piece so that "1,,2" is refused.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (;;) {
    const std::size_t at = text.find(separator);
    pieces.push_back(text.substr(0, at));
    // The piece after the last separator is pushed before this return, so n separators give n + 1
    // pieces and empty text gives one empty piece.
    if (at == std::string_view::npos) return pieces;
    text.remove_prefix(at + 1);
  }
}

bool ReadColour(std::string_view text, std::uint32_t* rgb) {
  // Exactly six digits, so short forms such as "FFF" and prefixed ones such as "#FF8000" are
  // refused; "FF8000" reads as 0xFF8000.
  if (text.size() != 6) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *rgb, 16);
  return ec == std::errc() && ptr == end;
}

bool ReadSize(std::string_view text, int* width, int* height) {
  const auto pieces = Split(text, 'x');
  // Both sides must be from 1 to 16384: "400x300" passes, "0x300" and "400x300x2" do not.
  return pieces.size() == 2 && ReadInt(pieces[0], width) && ReadInt(pieces[1], height) && *width > 0 && *height > 0 &&
         *width <= 16384 && *height <= 16384;
}

bool ReadPoint(std::string_view text, int* x, int* y) {
  const auto pieces = Split(text, ',');
  // Negative coordinates are accepted, so "-10,20" is a valid point.
  return pieces.size() == 2 && ReadInt(pieces[0], x) && ReadInt(pieces[1], y);
}

bool ReadRect(std::string_view text, FilledRect* rect) {
  const auto pieces = Split(text, ',');
  // The position may be negative and the size may be zero, but a negative width or height is
  // refused.
  return pieces.size() == 5 && ReadInt(pieces[0], &rect->x) && ReadInt(pieces[1], &rect->y) &&
         ReadInt(pieces[2], &rect->width) && ReadInt(pieces[3], &rect->height) && rect->width >= 0 &&
         rect->height >= 0 && ReadColour(pieces[4], &rect->rgb);
}

// FILE.bmp@X,Y: the last '@' separates, so a file name may itself hold one.
bool ReadPicture(std::string_view text, PlacedPicture* picture) {
  const std::size_t at = text.rfind('@');
  if (at == std::string_view::npos || at == 0) return false;
  picture->file = std::filesystem::path(std::string(text.substr(0, at)));
  return ReadPoint(text.substr(at + 1), &picture->x, &picture->y);
}

}  // namespace

std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string* error) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    if (name == "--help" || name == "-h") {
      // Parsing goes on after this, so a bad argument later on still makes the whole call fail.
      options.help = true;
      continue;
    }
    // Keep this list in step with the branches below: a name listed here without a branch would be
    // accepted and its value silently dropped.
    constexpr std::string_view kTakesValue[] = {"--title", "--size",    "--position", "--fill",
                                                "--rect",  "--picture", "--events"};
    if (std::find(std::begin(kTakesValue), std::end(kTakesValue), name) == std::end(kTakesValue)) {
      *error = std::string(name).append(": unknown option");
      return std::nullopt;
    }
    if (i + 1 >= argc) {
      *error = std::string(name).append(" needs a value");
      return std::nullopt;
    }
    // The next argument is the value whatever it looks like, so "--title --help" sets the title to
    // "--help".
    const std::string_view value = argv[i + 1];
    bool ok = true;
    if (name == "--title") {
      options.title = std::string(value);
    } else if (name == "--size") {
      ok = ReadSize(value, &options.width, &options.height);
    } else if (name == "--position") {
      // options.x and options.y are optionals, while ReadPoint writes to plain ints, hence the
      // locals.
      int x = 0;
      int y = 0;
      ok = ReadPoint(value, &x, &y);
      options.x = x;
      options.y = y;
    } else if (name == "--fill") {
      ok = ReadColour(value, &options.fill);
    } else if (name == "--rect") {
      FilledRect rect;
      ok = ReadRect(value, &rect);
      // Repeated options add up here, while a repeated --size or --fill overwrites the earlier
      // one. A rectangle that failed to parse is discarded with options at the return below.
      options.rects.push_back(rect);
    } else if (name == "--picture") {
      PlacedPicture picture;
      ok = ReadPicture(value, &picture);
      options.pictures.push_back(picture);
    } else if (name == "--events") {
      // An empty path means standard output in Options, so an explicit empty value is refused
      // rather than taken as that.
      ok = !value.empty();
      options.events_file = std::filesystem::path(std::string(value));
    }
    if (!ok) {
      *error = std::string("bad value for ").append(name).append(": ").append(value);
      return std::nullopt;
    }
    // Steps over the value; the loop's own increment steps over the name.
    ++i;
  }
  return options;
}

// The defaults quoted here repeat the initial values in Options, so change both together.
std::string UsageText() {
  return R"(Usage: target [OPTIONS]
A plain X11 window to practise on and to test against. It shows known colours and
pictures and reports every input it receives, one JSON object per line.

Options:
  --title TEXT             window title (UTF-8; set as WM_NAME and _NET_WM_NAME)
  --size WxH               client area size in pixels (default 400x300)
  --position X,Y           screen position of the window, asked for with USPosition
                           so it holds even without a window manager
  --fill RRGGBB            background colour (default FFFFFF)
  --rect X,Y,W,H,RRGGBB    fill a rectangle (client coordinates); repeatable
  --picture FILE.bmp@X,Y   draw a BMP file with its top-left corner at X,Y; repeatable.
                           Rectangles are drawn first, then pictures, each in the order given.
  --events FILE            write the event lines to FILE (flushed after every line)
                           instead of standard output
  --help                   show this text

Event lines:
  {"type":"ready","window":ID}             first, once the window is mapped and drawn
                                           (ID is the decimal X window id)
  {"type":"motion","x":X,"y":Y,"synthetic":B}
  {"type":"button-press","x":X,"y":Y,"button":N,"synthetic":B}   (also "button-release")
  {"type":"key-press","keysym":"NAME","synthetic":B}             (also "key-release")
  {"type":"text","text":"TEXT","synthetic":B}
X and Y are client coordinates. "synthetic" is true for events another client sent
with XSendEvent, false for real ones (XTest included). NAME is the X keysym name,
"U+XXXX" for a Unicode keysym without a name of its own, "NoSymbol" for a key
without one (a borrowed keycode given back before the target looked), or "0x..."
for a keysym X has no name for.
A "text" line follows a key press that produced printable characters (Chinese
included); the latest typed text is shown along the window's bottom edge, and
BackSpace removes its last character.

The target ends with status 0 when the window is closed (WM_DELETE_WINDOW), on
SIGTERM or SIGINT, or when the X connection goes away. Bad options end it with
status 2, a failure to open the display or a picture with status 1.
)";
}

}  // namespace target
