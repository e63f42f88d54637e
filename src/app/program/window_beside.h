#pragma once

#include "automation/platform_services.h"

namespace qs {

// Where a window of `width` x `height` (its frame) opens beside the main window: on `screen` (the
// part of the screen the main window is on that windows may use), covering nothing of `main` (the
// main window's frame) when there is room anywhere on that screen. Right of the main window is
// tried first, then left of it, below it and above it, each lined up with its top or left edge.
// Where no place leaves the main window uncovered, the window covers as little of `keep_clear`
// (the controls used most: title bar, binding buttons, tab bar) as it can, then as little of the
// main window, nearest to it. The answer is the frame's top-left corner, inside the screen
// unless the window is larger than it.
ScreenPoint PlaceBeside(const ScreenRect& screen, const ScreenRect& main, const ScreenRect& keep_clear, int width,
                        int height);

}  // namespace qs
