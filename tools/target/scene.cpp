/*
 * Composes the starting picture in memory: a filled image, then the rectangles, then the pictures,
 * all painted through one clipping loop. Later items overwrite earlier ones, so list order decides
 * what stays visible.
 */
#include "scene.h"

#include <algorithm>

#include "core/bmp_file.h"

namespace target {
namespace {

// pixel_at gets coordinates relative to the item's own corner, even when clipped: with left = -3,
// x0 is 0 and the first column asked for is 3.
template <typename PixelAt>
void Paint(qs::Image& scene, int left, int top, int width, int height, PixelAt pixel_at) {
  const int x0 = std::max(left, 0);
  const int y0 = std::max(top, 0);
  const int x1 = std::min(left + width, scene.width);
  const int y1 = std::min(top + height, scene.height);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) scene.At(x, y) = pixel_at(x - left, y - top);
  }
}

}  // namespace

std::optional<qs::Image> BuildScene(const Options& options, std::string* error) {
  qs::Image scene(options.width, options.height, options.fill);
  for (const FilledRect& rect : options.rects) {
    Paint(scene, rect.x, rect.y, rect.width, rect.height, [&](int, int) { return rect.rgb; });
  }
  for (const PlacedPicture& placed : options.pictures) {
    std::string reason;
    const std::optional<qs::Image> picture = qs::ReadBmpFile(placed.file, &reason);
    // One unreadable picture abandons the whole scene; *error is written only here.
    if (!picture) {
      *error = placed.file.string() + ": " + reason;
      return std::nullopt;
    }
    Paint(scene, placed.x, placed.y, picture->width, picture->height, [&](int x, int y) { return picture->At(x, y); });
  }
  return scene;
}

}  // namespace target
