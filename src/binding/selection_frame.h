#pragma once

#include <array>
#include <optional>

#include "automation/platform_services.h"

namespace qs {

// The rectangle the user drags on the still of the screen, in board pixels (the board covers
// the screen from (0, 0)). The first press of a capture picks what a drag does: a handle (the
// middle of an edge, or the centre) moves that edge or the whole rectangle, anywhere else a new
// rectangle is drawn from the press point. Later presses of the same capture change nothing, so
// the double click that accepts cannot start a new rectangle. The rectangle is kept between
// captures.
class SelectionFrame {
 public:
  enum class Drag { None, Left, Right, Top, Bottom, Move, New };
  static constexpr int kHandleReach = 5;  // a handle is hit closer than this on both axes

  struct Edges {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const Edges&) const = default;
  };

  // A new capture: the next press decides the drag.
  void Arm() { armed_ = true; }
  void Press(ScreenPoint point);
  // True when the rectangle changed (the view redraws it).
  bool Move(ScreenPoint point);
  void Release() { drag_ = Drag::None; }
  // The rectangle with left < right and top < bottom, cut to `bounds`; nullopt when nothing of
  // it is left (a double click on an empty selection is ignored).
  std::optional<ScreenRect> Accepted(const ScreenRect& bounds) const;

  const Edges& Rectangle() const { return edges_; }
  Drag CurrentDrag() const { return drag_; }
  // Left, right, top and bottom edge middles, then the centre.
  std::array<ScreenPoint, 5> Handles() const;
  // The press point and the point of the latest change.
  ScreenPoint PressPoint() const { return press_point_; }
  ScreenPoint LatestPoint() const { return latest_point_; }

 private:
  Edges edges_;
  Drag drag_ = Drag::None;
  bool armed_ = false;
  ScreenPoint anchor_;
  ScreenPoint press_point_;
  ScreenPoint latest_point_;
};

}  // namespace qs
