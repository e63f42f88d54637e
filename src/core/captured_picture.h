#pragma once

#include <algorithm>

#include "core/image.h"

namespace qs {

// The last screen capture: the whole selected rectangle, and the size of the part of it the
// screenshot tool shows (the capture cut to the tool's frame less its border). Empty until
// the first capture; every accepted capture replaces it.
struct CapturedPicture {
  Image picture;
  int shown_width = 0;
  int shown_height = 0;

  bool Empty() const { return picture.Empty(); }

  // `picture` shown in a frame of `frame_width` x `frame_height` pixels, less 2 for its border.
  static CapturedPicture InFrame(Image picture, int frame_width, int frame_height) {
    CapturedPicture captured;
    captured.shown_width = std::min(picture.width, frame_width - 2);
    captured.shown_height = std::min(picture.height, frame_height - 2);
    captured.picture = std::move(picture);
    return captured;
  }
};

}  // namespace qs
