/*
 * Turns presses and moves of the pointer into a rectangle. Arm must come before Press for a drag
 * to begin; Press picks the drag, Move applies it to edges_ until Release, and Accepted reads the
 * outcome without changing it. While dragging, left may pass right and top may pass bottom; edges_
 * keeps them crossed, and Accepted alone puts them in order.
 */
#include "binding/selection_frame.h"

#include <algorithm>
#include <cstdlib>

namespace qs {

std::array<ScreenPoint, 5> SelectionFrame::Handles() const {
  // Halving the difference rounds towards left, also when the edges are crossed: 10 and 15 give
  // 12, 15 and 10 give 13.
  const int middle_x = edges_.left + (edges_.right - edges_.left) / 2;
  const int middle_y = edges_.top + (edges_.bottom - edges_.top) / 2;
  return {ScreenPoint{edges_.left, middle_y}, ScreenPoint{edges_.right, middle_y}, ScreenPoint{middle_x, edges_.top},
          ScreenPoint{middle_x, edges_.bottom}, ScreenPoint{middle_x, middle_y}};
}

void SelectionFrame::Press(ScreenPoint point) {
  if (armed_) {
    static constexpr std::array<Drag, 5> kHandleDrags = {Drag::Left, Drag::Right, Drag::Top, Drag::Bottom, Drag::Move};
    const auto handles = Handles();
    drag_ = Drag::New;
    for (std::size_t i = 0; i < handles.size(); ++i) {
      // Four pixels away hits, five misses. Where handles of a small rectangle overlap, the first
      // match wins, so an edge goes before the centre.
      if (std::abs(point.x - handles[i].x) < kHandleReach && std::abs(point.y - handles[i].y) < kHandleReach) {
        drag_ = kHandleDrags[i];
        break;
      }
    }
    if (drag_ == Drag::New) anchor_ = point;
    press_point_ = point;
    latest_point_ = point;
  }
  armed_ = false;
}

bool SelectionFrame::Move(ScreenPoint point) {
  switch (drag_) {
    case Drag::None:
      return false;
    case Drag::Left:
      edges_.left = point.x;
      break;
    case Drag::Right:
      edges_.right = point.x;
      break;
    case Drag::Top:
      edges_.top = point.y;
      break;
    case Drag::Bottom:
      edges_.bottom = point.y;
      break;
    case Drag::Move: {
      // The size stays exactly as it was, odd or even.
      const auto centre = Handles()[4];
      const int width = edges_.right - edges_.left;
      const int height = edges_.bottom - edges_.top;
      // Edges 10 and 15 have their centre at 12; dragged to 50, left becomes 48 and right 53,
      // which puts the centre at 50 again.
      edges_.left = point.x - (centre.x - edges_.left);
      edges_.top = point.y - (centre.y - edges_.top);
      edges_.right = edges_.left + width;
      edges_.bottom = edges_.top + height;
      break;
    }
    case Drag::New:
      edges_ = {anchor_.x, anchor_.y, point.x, point.y};
      break;
  }
  latest_point_ = point;
  return true;
}

std::optional<ScreenRect> SelectionFrame::Accepted(const ScreenRect& bounds) const {
  // Sorts the edges, then clips them: left 300 and right 100 within bounds 0 to 200 give 100 to
  // 200, a width of 100.
  const int left = std::max(std::min(edges_.left, edges_.right), bounds.x);
  const int right = std::min(std::max(edges_.left, edges_.right), bounds.x + bounds.width);
  const int top = std::max(std::min(edges_.top, edges_.bottom), bounds.y);
  const int bottom = std::min(std::max(edges_.top, edges_.bottom), bounds.y + bounds.height);
  if (right <= left || bottom <= top) return std::nullopt;
  return ScreenRect{left, top, right - left, bottom - top};
}

}  // namespace qs
