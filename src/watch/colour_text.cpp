/*
 * Turns hexadecimal colour text into numbers, one pair of characters per channel, with the first
 * pair in the lowest byte: "FF8000" gives 255 + 128 * 256 + 0 = 33023.
 */
#include "watch/colour_text.h"

#include <string>

namespace qs {

long long HexTextToNumber(std::string_view text) {
  static constexpr std::string_view kDigits = "0123456789ABCDEF";
  long long value = 0;
  for (char c : text) {
    const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    const auto place = kDigits.find(upper);
    value = value * 16 + (place == std::string_view::npos ? -2 : static_cast<long long>(place));
  }
  return value;
}

long long ColourValue(std::string_view colour_text) {
  auto part = [&](std::size_t from) {
    // The start is clamped because substr throws when it lies past the end; a pair beyond short
    // text is empty and adds 0.
    return HexTextToNumber(colour_text.substr(std::min(from, colour_text.size()), 2));
  };
  return part(0) + part(2) * 256 + part(4) * 65536;
}

}  // namespace qs
