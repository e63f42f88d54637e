#pragma once

#include <cstdint>
#include <optional>

#include "automation/search/search_types.h"
#include "core/image.h"

namespace qs {

// A colour similarity s (0 to 1) lets each channel differ by at most (1 - s) * 255.
bool ColourMatches(std::uint32_t pixel, std::uint32_t colour, double similarity);

// The first pixel of `region` that matches, in scan order `direction`: 0 rows top to bottom,
// each left to right; 1 bottom to top, left to right; 2 top to bottom, right to left; 3 bottom
// to top, right to left; 4 from the centre of the region outward.
std::optional<FoundPoint> FindColour(const Image& image, SearchRect region, std::uint32_t colour, double similarity,
                                     int direction);

}  // namespace qs
