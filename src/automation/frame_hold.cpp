#include "automation/frame_hold.h"

#include <algorithm>
#include <cstdint>

namespace qs {
namespace {

// What one round trip to the display server costs, in pixels of a larger read: a 1x1 read
// takes about as long as reading this many more pixels through shared memory.
constexpr std::int64_t kPixelsPerRoundTrip = 32 * 1024;

std::int64_t PixelsOf(const PixelRegion& r) {
  if (r.x2 < r.x1 || r.y2 < r.y1) return 0;
  return (std::int64_t{r.x2} - r.x1 + 1) * (std::int64_t{r.y2} - r.y1 + 1);
}

}  // namespace

std::optional<PixelRegion> CombinedRegion(const std::vector<PixelRegion>& regions) {
  if (regions.empty()) return std::nullopt;
  PixelRegion all = regions.front();
  std::int64_t separately = 0;
  for (const PixelRegion& r : regions) {
    all = {std::min(all.x1, r.x1), std::min(all.y1, r.y1), std::max(all.x2, r.x2), std::max(all.y2, r.y2)};
    separately += PixelsOf(r) + kPixelsPerRoundTrip;
  }
  if (PixelsOf(all) + kPixelsPerRoundTrip > separately) return std::nullopt;
  return all;
}

}  // namespace qs
