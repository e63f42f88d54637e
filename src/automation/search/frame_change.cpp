/*
 * Finds the bounding rectangle of the pixels that differ between two frames, and merges two such
 * results into one. CompareFrames skips equal rows with memcmp and looks for the outermost
 * differences only in the others, widening one area as it goes down.
 */
#include "automation/search/frame_change.h"

#include <algorithm>
#include <cstring>

namespace qs {

FrameChange CompareFrames(const Image& before, const Image& after) {
  if (before.width != after.width || before.height != after.height) return {};
  FrameChange change{FrameChange::Kind::kNone, {}};
  const auto width = static_cast<std::size_t>(before.width);
  for (int y = 0; y < before.height; ++y) {
    const std::uint32_t* old_row = before.pixels.data() + static_cast<std::size_t>(y) * width;
    const std::uint32_t* new_row = after.pixels.data() + static_cast<std::size_t>(y) * width;
    if (std::memcmp(old_row, new_row, width * sizeof(std::uint32_t)) == 0) continue;
    // The first and the last pixel of the row that differ.
    int left = static_cast<int>(std::mismatch(old_row, old_row + width, new_row).first - old_row);
    // Needs no lower bound: memcmp found a difference in this row, so the loop stops at `left` at
    // the latest.
    int right = before.width - 1;
    while (old_row[right] == new_row[right]) --right;
    if (change.kind == FrameChange::Kind::kNone) {
      change = {FrameChange::Kind::kArea, {left, y, right, y}};
    } else {
      // Rows come in ascending order, so the top stays and y is the new bottom. Columns 5 to 9 in
      // row 2, then 3 to 6 in row 4, give {3, 2, 9, 4}.
      left = std::min(left, change.area.x1);
      right = std::max(right, change.area.x2);
      change.area = {left, change.area.y1, right, y};
    }
  }
  return change;
}

FrameChange Combined(const FrameChange& first, const FrameChange& then) {
  // Tested first, since an unknown change has no meaningful area to merge with a known one.
  if (first.kind == FrameChange::Kind::kUnknown || then.kind == FrameChange::Kind::kUnknown) return {};
  if (first.kind == FrameChange::Kind::kNone) return then;
  if (then.kind == FrameChange::Kind::kNone) return first;
  return {FrameChange::Kind::kArea,
          {std::min(first.area.x1, then.area.x1), std::min(first.area.y1, then.area.y1),
           std::max(first.area.x2, then.area.x2), std::max(first.area.y2, then.area.y2)}};
}

}  // namespace qs
