#pragma once

#include <cstdint>

#include "automation/sim/simulated_desktop.h"

namespace qs::test {

// Paints the bottom-right `size` x `size` pixels of a width x height window with colours that
// differ from pixel to pixel. A picture cut from there has no transparent colour (its corners
// differ), so it matches only where those very pixels show, never black or a plain fill.
inline void PaintBusyCorner(SimulatedDesktop& desktop, WindowHandle window, int width, int height, int size = 60) {
  for (int y = height - size; y < height; ++y) {
    for (int x = width - size; x < width; ++x) {
      desktop.SetPixel(window, x, y, static_cast<std::uint32_t>(0x400000 + (x * 4 << 8) + y * 3));
    }
  }
}

}  // namespace qs::test
