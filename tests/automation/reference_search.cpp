/*
 * Exhaustive searches for a colour and for a picture within an image. Both first cut the region
 * down to the image, then list the candidate points in scan order and test them one by one with a
 * per-channel comparison. The colour search answers with the first point that passes. The picture
 * search uses its first passing position only as an anchor, and then picks the best-matching
 * position around it. Nothing is kept between calls.
 */
#include "reference_search.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qs::reference {

namespace {

struct Point {
  int x;
  int y;
};

// Compares the three low bytes separately and inclusively; the top byte is ignored. With a
// tolerance of 0x202020, channel values 0x10 and 0x30 are near, 0x10 and 0x31 are not.
bool Near(std::uint32_t a, std::uint32_t b, std::uint32_t tolerance) {
  for (int shift : {0, 8, 16}) {
    const int difference = static_cast<int>(a >> shift & 0xFFu) - static_cast<int>(b >> shift & 0xFFu);
    if (std::abs(difference) > static_cast<int>(tolerance >> shift & 0xFFu)) return false;
  }
  return true;
}

// Every point of the rectangle in the order of `direction` (0-3; anything else as 0).
std::vector<Point> ScanOrder(int x1, int y1, int x2, int y2, int direction) {
  const bool upwards = direction == 1 || direction == 3;
  const bool leftwards = direction == 2 || direction == 3;
  std::vector<Point> points;
  for (int row = y1; row <= y2; ++row) {
    for (int column = x1; column <= x2; ++column) {
      // Mirrors the coordinate within its range: for x1 = 2 and x2 = 5, columns 2 to 5 come out as
      // 5 to 2. Rows stay the outer loop in every direction.
      points.push_back({leftwards ? x2 - (column - x1) : column, upwards ? y2 - (row - y1) : row});
    }
  }
  return points;
}

// Shrinks `region` in place; its corners are inclusive, hence the - 1. False means that no pixel
// is left to search.
bool Clip(const Image& image, SearchRect& region) {
  region.x1 = std::max(region.x1, 0);
  region.y1 = std::max(region.y1, 0);
  region.x2 = std::min(region.x2, image.width - 1);
  region.y2 = std::min(region.y2, image.height - 1);
  return !image.Empty() && region.x1 <= region.x2 && region.y1 <= region.y2;
}

}  // namespace

std::optional<FoundPoint> FindColour(const Image& image, SearchRect region, std::uint32_t colour, double similarity,
                                     int direction) {
  const SearchRect given = region;  // direction 4 goes out from its centre, wherever the image cuts it
  if (!Clip(image, region)) return std::nullopt;
  const double s = std::clamp(similarity, 0.0, 1.0);
  // The small addend offsets rounding: at similarity 0.8 the product falls just short of 51 and
  // would otherwise floor to 50.
  const auto allowed = static_cast<std::uint32_t>(std::floor((1.0 - s) * 255.0 + 1e-9));
  const std::uint32_t tolerance = allowed << 16 | allowed << 8 | allowed;
  std::vector<Point> points = ScanOrder(region.x1, region.y1, region.x2, region.y2, direction == 4 ? 0 : direction);
  if (direction == 4) {
    // Distance from the centre in doubled coordinates; the stable sort keeps row order for ties.
    const auto distance = [&](const Point& p) {
      // Doubling keeps a centre between two pixels in whole numbers: for x1 = 0 and x2 = 3,
      // columns 1 and 2 give -1 and 1, a tie.
      const long dx = 2L * p.x - given.x1 - given.x2;
      const long dy = 2L * p.y - given.y1 - given.y2;
      return dx * dx + dy * dy;
    };
    std::stable_sort(points.begin(), points.end(),
                     [&](const Point& a, const Point& b) { return distance(a) < distance(b); });
  }
  for (const Point& p : points) {
    if (Near(image.At(p.x, p.y), colour, tolerance)) return FoundPoint{p.x, p.y};
  }
  return std::nullopt;
}

int MatchingPixels(const Image& image, const Image& picture, int x, int y, std::uint32_t tolerance, int* opaque) {
  const std::uint32_t corner = picture.At(0, 0) & 0xFFFFFFu;
  bool transparent = (picture.At(picture.width - 1, 0) & 0xFFFFFFu) == corner &&
                     (picture.At(0, picture.height - 1) & 0xFFFFFFu) == corner &&
                     (picture.At(picture.width - 1, picture.height - 1) & 0xFFFFFFu) == corner;
  // A picture of one colour only would be all transparent: it counts as all opaque.
  if (std::all_of(picture.pixels.begin(), picture.pixels.end(),
                  [corner](std::uint32_t p) { return (p & 0xFFFFFFu) == corner; })) {
    transparent = false;
  }
  int matching = 0;
  int counted = 0;
  for (int py = 0; py < picture.height; ++py) {
    for (int px = 0; px < picture.width; ++px) {
      const std::uint32_t colour = picture.At(px, py) & 0xFFFFFFu;
      if (transparent && colour == corner) continue;
      // Counted before the comparison, so the opaque total depends on the picture alone, not on
      // its position.
      ++counted;
      if (Near(image.At(x + px, y + py), colour, tolerance)) ++matching;
    }
  }
  if (opaque != nullptr) *opaque = counted;
  return matching;
}

std::optional<PictureMatch> FindPicture(const Image& image, SearchRect region, const std::vector<Image>& pictures,
                                        std::uint32_t tolerance, double similarity, int direction) {
  if (!Clip(image, region)) return std::nullopt;
  for (std::size_t index = 0; index < pictures.size(); ++index) {
    const Image& picture = pictures[index];
    if (picture.Empty()) continue;
    const int x_last = region.x2 - picture.width + 1;
    const int y_last = region.y2 - picture.height + 1;
    // Also guarantees that `positions` below has a first element.
    if (x_last < region.x1 || y_last < region.y1) continue;
    const std::vector<Point> positions = ScanOrder(region.x1, region.y1, x_last, y_last, direction);
    int opaque = 0;
    // Called only for the opaque count; the matches at this position are discarded.
    MatchingPixels(image, picture, positions[0].x, positions[0].y, tolerance, &opaque);
    const double s = std::clamp(similarity, 0.0, 1.0);
    // The subtraction keeps rounding from demanding an extra pixel: 0.55 * 100 comes out slightly
    // above 55 and would become 56.
    const int required = std::clamp(static_cast<int>(std::ceil(s * opaque - 1e-9)), 0, opaque);

    // Stops counting a position once too many pixels missed for it to pass.
    const auto passes = [&](const Point& p) {
      const std::uint32_t corner = picture.At(0, 0) & 0xFFFFFFu;
      // Fewer opaque pixels than the area means MatchingPixels skipped the corner colour, so it is
      // skipped here too.
      const bool transparent = opaque < picture.width * picture.height;
      int misses = 0;
      for (int py = 0; py < picture.height; ++py) {
        for (int px = 0; px < picture.width; ++px) {
          const std::uint32_t colour = picture.At(px, py) & 0xFFFFFFu;
          if (transparent && colour == corner) continue;
          if (!Near(image.At(p.x + px, p.y + py), colour, tolerance) && ++misses > opaque - required) return false;
        }
      }
      return true;
    };
    std::optional<Point> first;
    for (const Point& p : positions) {
      if (passes(p)) {
        first = p;
        break;
      }
    }
    // Later pictures are tried only when this one passes nowhere, so list order outranks match
    // quality.
    if (!first) continue;
    Point best = *first;
    // Below any real count, so that even a position with 0 matches can be taken when `required` is
    // 0.
    int best_count = -1;
    for (const Point& p : positions) {
      if (std::abs(p.x - first->x) > picture.width / 2 || std::abs(p.y - first->y) > picture.height / 2) continue;
      const int count = MatchingPixels(image, picture, p.x, p.y, tolerance);
      // The strict comparison leaves ties with the earlier position in scan order.
      if (count >= required && count > best_count) {
        best = p;
        best_count = count;
      }
    }
    return PictureMatch{static_cast<int>(index), best.x, best.y};
  }
  return std::nullopt;
}

}  // namespace qs::reference
