#pragma once

#include <optional>
#include <string>

#include "core/image.h"
#include "options.h"

namespace target {

// The window's picture before any typed text: the fill, then the rectangles, then the pictures,
// each clipped to the client area. Fails (with the reason) when a picture file cannot be read.
std::optional<qs::Image> BuildScene(const Options& options, std::string* error);

}  // namespace target
