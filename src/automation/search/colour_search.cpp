#include "automation/search/colour_search.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "automation/search/search_kernels.h"
#include "core/interruption.h"

namespace qs {

namespace {

// Far beyond any image; sums and squares of coordinates this far stay well within 64 bits.
constexpr int kFarthest = 1 << 29;
// Rows between two looks at whether the run wants to stop: a row is a few microseconds of
// work at most, the look a few nanoseconds.
constexpr int kRowsBetweenPolls = 64;

std::uint32_t PerChannel(int tolerance) {
  const auto t = static_cast<std::uint32_t>(tolerance);
  return t << 16 | t << 8 | t;
}

std::int64_t FloorHalf(std::int64_t doubled) { return doubled >= 0 ? doubled / 2 : -((-doubled + 1) / 2); }
std::int64_t CeilHalf(std::int64_t doubled) { return -FloorHalf(-doubled); }

// (distance squared, y, x) in doubled coordinates, so that a centre between pixels stays exact.
struct Ranked {
  std::int64_t distance = -1;
  int y = 0;
  int x = 0;
  bool Before(const Ranked& other) const {
    if (other.distance < 0) return true;
    if (distance != other.distance) return distance < other.distance;
    if (y != other.y) return y < other.y;
    return x < other.x;
  }
};

// `r` is clipped to the image; (centre_x2, centre_y2) is twice the centre of the region as
// the caller gave it, which may lie anywhere, also outside `r`.
std::optional<FoundPoint> FromCentre(const Image& image, const SearchRect& r, std::int64_t centre_x2,
                                     std::int64_t centre_y2, std::uint32_t colour, std::uint32_t tolerance) {
  // Pixels right of the centre (or on it) are searched forwards from it, the others backwards.
  const int right_start = static_cast<int>(std::clamp<std::int64_t>(CeilHalf(centre_x2), r.x1, r.x2 + 1));
  Ranked best;
  // Rows by increasing distance from the centre row: upper row first where two tie. Steps
  // that reach no row of `r` yet (a centre above or below it) are skipped.
  const std::int64_t top_middle = FloorHalf(centre_y2);
  const std::int64_t bottom_middle = CeilHalf(centre_y2);
  for (std::int64_t step = std::max<std::int64_t>({0, r.y1 - bottom_middle, top_middle - r.y2});
       top_middle - step >= r.y1 || bottom_middle + step <= r.y2; ++step) {
    if (step % kRowsBetweenPolls == 0 && InterruptionRequested()) return std::nullopt;
    // Both rows of a step lie equally far from the centre; once that is farther than the best
    // pixel so far, no later row can hold a nearer one.
    const std::int64_t row_dy = 2 * (top_middle - step) - centre_y2;
    if (best.distance >= 0 && row_dy * row_dy > best.distance) break;
    const std::int64_t rows[2] = {top_middle - step, bottom_middle + step};
    for (int k = 0; k < 2; ++k) {
      if (k == 1 && rows[1] == rows[0]) continue;
      if (rows[k] < r.y1 || rows[k] > r.y2) continue;
      const int y = static_cast<int>(rows[k]);
      const std::int64_t dy = 2 * std::int64_t{y} - centre_y2;
      const std::uint32_t* row =
          image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width);
      const int right = search_kernels::FirstNear(row + right_start, r.x2 + 1 - right_start, colour, tolerance, false);
      const int left = search_kernels::FirstNear(row + r.x1, right_start - r.x1, colour, tolerance, true);
      for (const int x : {left < 0 ? -1 : r.x1 + left, right < 0 ? -1 : right_start + right}) {
        if (x < 0) continue;
        const std::int64_t dx = 2 * std::int64_t{x} - centre_x2;
        const Ranked candidate{dx * dx + dy * dy, y, x};
        if (candidate.Before(best)) best = candidate;
      }
    }
  }
  if (best.distance < 0) return std::nullopt;
  return FoundPoint{best.x, best.y};
}

}  // namespace

int ColourToleranceOf(double similarity) {
  if (std::isnan(similarity)) return 0;
  const double allowance = std::floor((1.0 - std::clamp(similarity, 0.0, 1.0)) * 255.0 + 1e-9);
  return std::clamp(static_cast<int>(allowance), 0, 255);
}

bool ColourMatches(std::uint32_t pixel, std::uint32_t colour, double similarity) {
  return search_kernels::Near(pixel, colour, PerChannel(ColourToleranceOf(similarity)));
}

std::optional<FoundPoint> FindColour(const Image& image, SearchRect region, std::uint32_t colour, double similarity,
                                     int direction) {
  if (image.Empty()) return std::nullopt;
  region = {std::clamp(region.x1, -kFarthest, kFarthest), std::clamp(region.y1, -kFarthest, kFarthest),
            std::clamp(region.x2, -kFarthest, kFarthest), std::clamp(region.y2, -kFarthest, kFarthest)};
  const SearchRect r{std::max(region.x1, 0), std::max(region.y1, 0), std::min(region.x2, image.width - 1),
                     std::min(region.y2, image.height - 1)};
  if (r.x1 > r.x2 || r.y1 > r.y2) return std::nullopt;
  const std::uint32_t tolerance = PerChannel(ColourToleranceOf(similarity));
  colour &= 0xFFFFFFu;
  if (direction == 4) {
    return FromCentre(image, r, std::int64_t{region.x1} + region.x2, std::int64_t{region.y1} + region.y2, colour,
                      tolerance);
  }
  const bool upwards = direction == 1 || direction == 3;
  const bool leftwards = direction == 2 || direction == 3;
  const int width = r.x2 - r.x1 + 1;
  for (int i = 0; i <= r.y2 - r.y1; ++i) {
    if (i % kRowsBetweenPolls == 0 && InterruptionRequested()) return std::nullopt;
    const int y = upwards ? r.y2 - i : r.y1 + i;
    const std::uint32_t* row =
        image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + r.x1;
    const int found = search_kernels::FirstNear(row, width, colour, tolerance, leftwards);
    if (found >= 0) return FoundPoint{r.x1 + found, y};
  }
  return std::nullopt;
}

}  // namespace qs
