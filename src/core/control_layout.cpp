/*
 * Sorts control kinds into those that hold children and those with no place, and works out the
 * space a container leaves its children from its kind, size and caption.
 */
#include "core/control_layout.h"

namespace qs {

bool IsContainer(ControlKind kind) {
  return kind == ControlKind::GroupBox || kind == ControlKind::Shape || kind == ControlKind::DrawingBoard ||
         kind == ControlKind::TabControl;
}

bool HasNoPlace(ControlKind kind) {
  return kind == ControlKind::Timer || kind == ControlKind::BalloonTip || kind == ControlKind::FileDialog;
}

ControlArea ChildArea(const ControlSpec& container) {
  switch (container.kind) {
    case ControlKind::TabControl:
      return {0, 0, container.width - 2 * kTabFrame, container.height - kTabBarHeight - kTabFrame};
    case ControlKind::GroupBox: {
      // Without a caption only the frame is reserved: a 100 by 60 box gives (2, 14, 96, 44) with
      // one and (2, 2, 96, 56) without.
      const int top = container.text.empty() ? kGroupFrame : kGroupTitleHeight;
      return {kGroupFrame, top, container.width - 2 * kGroupFrame, container.height - top - kGroupFrame};
    }
    default:
      return {0, 0, container.width, container.height};
  }
}

}  // namespace qs
