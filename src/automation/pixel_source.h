#pragma once

#include <algorithm>
#include <cstdint>

#include "automation/platform_services.h"
#include "core/image.h"

namespace qs {

// A rectangle of the current coordinates and its pixels.
struct PixelArea {
  ScreenRect rect;  // empty (width or height 0) when nothing could be read
  Image image;      // rect.width x rect.height
};

// What the pixel calls (GetColor, FindColorE, FindPicture, Capture) read through; each backend
// gives one. Coordinates are those of the automation object: client coordinates of the bound
// window, or screen coordinates while nothing is bound.
class PixelSource {
 public:
  virtual ~PixelSource() = default;

  // The part of `area` that lies inside the bounds of the current coordinates (the bound
  // window's client area, or the screen), as the display mode reads it; pixels inside the
  // bounds that cannot be read (a window part off the screen in a mode that reads the
  // screen) are black. Empty when nothing of `area` lies inside, or the bound window is gone.
  // Safe to call from several threads at once.
  virtual PixelArea ReadArea(const ScreenRect& area) = 0;
  // The same into `out`, whose image buffer a backend may reuse: a search reads the same size
  // again and again, and a fresh screen-sized image costs more than reading the screen.
  virtual void ReadAreaInto(const ScreenRect& area, PixelArea& out) { out = ReadArea(area); }
};

// The part of `area` inside (0, 0, width, height); computed wide, so that no coordinate
// overflows. Width or height 0 when they do not meet.
inline ScreenRect ClipToBounds(const ScreenRect& area, int width, int height) {
  const std::int64_t left = std::max<std::int64_t>(area.x, 0);
  const std::int64_t top = std::max<std::int64_t>(area.y, 0);
  const std::int64_t right = std::min<std::int64_t>(std::int64_t{area.x} + area.width, width);
  const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{area.y} + area.height, height);
  if (right <= left || bottom <= top) return {};
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
          static_cast<int>(bottom - top)};
}

}  // namespace qs
