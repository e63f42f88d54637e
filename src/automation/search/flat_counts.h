#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "automation/search/search_types.h"
#include "core/image.h"

namespace qs {

// How many pixels of one colour each rectangle of a region holds, from a summed-area table.
// The picture search uses it as a bound: where a window is mostly one colour (the background
// of most windows), a picture with few pixels near that colour cannot match there, and a few
// additions say so for 32 positions at once. The sums are kept in 16 bits and wrap: the count
// of a rectangle of at most 65535 pixels comes out exact all the same.
class FlatCounts {
 public:
  // Counts the pixels equal to `colour` in `region` (inside `image`).
  void Prepare(const Image& image, const SearchRect& region, std::uint32_t colour);
  bool PreparedFor(const SearchRect& region, std::uint32_t colour) const {
    return ready_ && region_ == region && colour_ == colour;
  }
  void Forget() { ready_ = false; }

  // Bit i set where the width x height rectangle at (x + i, y) holds fewer than `limit` pixels
  // of the colour, for i < count <= 32. Every such rectangle lies inside the region (bits past
  // `count` may be read from the padding and are clear). Needs width * height <= 65535.
  std::uint32_t FewerThan(int x, int y, int count, int width, int height, int limit) const;

 private:
  bool ready_ = false;
  SearchRect region_;
  std::uint32_t colour_ = 0;
  std::ptrdiff_t stride_ = 0;
  std::vector<std::uint16_t> sums_;  // (rows + 1) x stride_: pixels above and left of each corner
};

}  // namespace qs
