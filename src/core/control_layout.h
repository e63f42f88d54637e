#pragma once

#include "core/control_model.h"

namespace qs {

// Where the children of a container may sit, in the coordinates they are given in.
struct ControlArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Frames the window tables are laid out for, so that the windows built from them keep every
// child clear of its container's frame, title and tab bar.
inline constexpr int kTabBarHeight = 24;      // tab captions at the top of a tab control
inline constexpr int kTabFrame = 2;           // the page's frame on each side and at the bottom
inline constexpr int kGroupFrame = 2;         // a group box's frame on each side
inline constexpr int kGroupTitleHeight = 14;  // a group box's caption, when it has one

// Group boxes, shapes, drawing boards and tab controls hold other controls.
bool IsContainer(ControlKind kind);

// Timers, balloon tips and file dialogs have no place on the window: no position, no size.
bool HasNoPlace(ControlKind kind);

// The part of a container its children use. Children of a tab control are placed on a page
// (kTabFrame in from the left, below the tab bar), in page coordinates.
ControlArea ChildArea(const ControlSpec& container);

}  // namespace qs
