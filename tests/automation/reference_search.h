#pragma once

// Plain, obviously correct searches: every position in scan order, every pixel counted. The
// fast searches must give the same answers; the benchmark measures against these too.

#include <cstdint>
#include <optional>
#include <vector>

#include "automation/search/picture_search.h"
#include "automation/search/search_types.h"
#include "core/image.h"

namespace qs::reference {

std::optional<FoundPoint> FindColour(const Image& image, SearchRect region, std::uint32_t colour, double similarity,
                                     int direction);

// Pixels of `picture` placed at (x, y) of `image` that lie within `tolerance`, transparent ones
// not counted; the count of opaque pixels in `opaque` when given.
int MatchingPixels(const Image& image, const Image& picture, int x, int y, std::uint32_t tolerance,
                   int* opaque = nullptr);

// Pictures as plain images (an empty one is never found).
std::optional<PictureMatch> FindPicture(const Image& image, SearchRect region, const std::vector<Image>& pictures,
                                        std::uint32_t tolerance, double similarity, int direction);

}  // namespace qs::reference
