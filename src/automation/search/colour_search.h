#pragma once

#include <cstdint>
#include <optional>

#include "automation/search/search_types.h"
#include "core/image.h"

namespace qs {

// A colour similarity s (0 to 1) lets each channel differ by at most (1 - s) * 255, rounded
// down (0.97 allows 7); below 0 counts as 0, above 1 as 1.
bool ColourMatches(std::uint32_t pixel, std::uint32_t colour, double similarity);
// That allowance, 0 to 255.
int ColourToleranceOf(double similarity);

// The first pixel of `region` that matches, in scan order `direction`: 0 rows top to bottom,
// each left to right; 1 bottom to top, left to right; 2 top to bottom, right to left; 3 bottom
// to top, right to left; 4 from the centre of the region outward: by increasing distance
// from the region's centre ((x1 + x2) / 2, (y1 + y2) / 2, which may lie between pixels),
// pixels at equal distance in row order (top row first, then left first). Any other
// direction scans as 0. The region is clipped to the image; the centre is that of the region
// as given, so that a 3x3 probe around a pixel of the last column or row keeps that pixel as
// its centre. Coordinates beyond +-2^29 count as that far. nullopt when nothing matches, and
// at once when the run that called it wants to stop (InterruptionRequested).
std::optional<FoundPoint> FindColour(const Image& image, SearchRect region, std::uint32_t colour, double similarity,
                                     int direction);

}  // namespace qs
