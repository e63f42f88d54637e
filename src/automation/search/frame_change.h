#pragma once

#include "automation/search/search_types.h"
#include "core/image.h"

namespace qs {

// What changed from one frame of a rectangle to the next: nothing, the pixels inside `area`
// (the smallest rectangle holding every pixel that differs, image coordinates), or not known
// (the frames cannot be compared).
struct FrameChange {
  enum class Kind { kUnknown, kNone, kArea };
  Kind kind = Kind::kUnknown;
  SearchRect area;
};

// Compares two frames pixel by pixel: unknown when their sizes differ.
FrameChange CompareFrames(const Image& before, const Image& after);

// Both changes one after the other.
FrameChange Combined(const FrameChange& first, const FrameChange& then);

}  // namespace qs
