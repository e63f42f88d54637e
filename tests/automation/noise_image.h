#pragma once

#include <cstdint>

#include "core/image.h"

namespace qs {

// Reproducible noise: no picture of the tests matches it by chance, and it defeats the
// searches' prefilters.
inline Image Noise(int width, int height, std::uint32_t seed) {
  Image image(width, height);
  std::uint32_t state = seed;
  for (std::uint32_t& pixel : image.pixels) {
    state = state * 1664525u + 1013904223u;
    pixel = state >> 8;
  }
  return image;
}

}  // namespace qs
