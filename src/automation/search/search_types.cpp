/*
 * Converts between six-digit hex colour text and a 0x00RRGGBB number, with no shared state.
 */
#include "automation/search/search_types.h"

#include <charconv>
#include <cstdio>

namespace qs {

std::optional<std::uint32_t> ParseColourText(std::string_view text) {
  if (text.size() != 6) return std::nullopt;
  std::uint32_t colour = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, colour, 16);
  // from_chars stops quietly at the first non-hex character: "12G456" ends after two digits, so
  // stop differs from end.
  if (error != std::errc() || stop != end) return std::nullopt;
  return colour;
}

std::string ColourTextOf(std::uint32_t colour) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", colour & 0xFFFFFFu);
  return text;
}

}  // namespace qs
