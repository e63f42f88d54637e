#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qs {

// A search region in image coordinates, both corners included. Regions are clipped to the image.
struct SearchRect {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  bool operator==(const SearchRect&) const = default;
};

struct FoundPoint {
  int x = 0;
  int y = 0;
  bool operator==(const FoundPoint&) const = default;
};

// "RRGGBB" (either case) to 0x00RRGGBB; nullopt for anything else.
std::optional<std::uint32_t> ParseColourText(std::string_view text);
// 0x00RRGGBB to "RRGGBB", upper-case, two digits per component.
std::string ColourTextOf(std::uint32_t colour);

}  // namespace qs
