// The rectangle dragged on the screen's still: what the first press of a capture picks, what
// each drag does, and what a double click accepts.
#include "binding/selection_frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace qs {
namespace {

using Drag = SelectionFrame::Drag;
using Edges = SelectionFrame::Edges;

const ScreenRect kScreen{0, 0, 800, 600};

// A frame holding the rectangle (100, 100)-(200, 160), dragged once in an earlier capture.
SelectionFrame FrameWithRectangle() {
  SelectionFrame frame;
  frame.Arm();
  frame.Press({100, 100});
  frame.Move({200, 160});
  frame.Release();
  return frame;
}

TEST(SelectionFrameTest, TheFirstPressPicksTheDragByTheHandlesAndEachDragChangesItsPart) {
  // Handles of (100, 100)-(200, 160): left (100, 130), right (200, 130), top (150, 100),
  // bottom (150, 160), centre (150, 130).
  struct Case {
    ScreenPoint press;
    ScreenPoint to;
    Drag drag;
    Edges after;
  };
  const std::vector<Case> cases = {
      {{100, 130}, {90, 0}, Drag::Left, {90, 100, 200, 160}},
      {{104, 126}, {90, 0}, Drag::Left, {90, 100, 200, 160}},  // 4 pixels off still hits
      {{200, 130}, {250, 0}, Drag::Right, {100, 100, 250, 160}},
      {{150, 100}, {0, 20}, Drag::Top, {100, 20, 200, 160}},
      {{150, 160}, {0, 300}, Drag::Bottom, {100, 100, 200, 300}},
      {{150, 130}, {400, 300}, Drag::Move, {350, 270, 450, 330}},
      {{105, 130}, {50, 60}, Drag::New, {105, 130, 50, 60}},  // 5 pixels off misses
      {{300, 300}, {310, 320}, Drag::New, {300, 300, 310, 320}},
  };
  for (const Case& c : cases) {
    SelectionFrame frame = FrameWithRectangle();
    frame.Arm();
    frame.Press(c.press);
    EXPECT_EQ(frame.CurrentDrag(), c.drag) << c.press.x << "," << c.press.y;
    EXPECT_TRUE(frame.Move(c.to));
    EXPECT_EQ(frame.Rectangle(), c.after) << c.press.x << "," << c.press.y;
    EXPECT_EQ(frame.PressPoint().x, c.press.x);
    EXPECT_EQ(frame.LatestPoint().y, c.to.y);
  }
}

TEST(SelectionFrameTest, MovingARectangleOfOddSizeKeepsItsSize) {
  SelectionFrame frame;
  frame.Arm();
  frame.Press({10, 10});
  frame.Move({31, 27});  // 21 x 17; centre (20, 18)
  frame.Release();
  frame.Arm();
  frame.Press({20, 18});
  ASSERT_EQ(frame.CurrentDrag(), Drag::Move);
  frame.Move({120, 118});
  EXPECT_EQ(frame.Rectangle(), (Edges{110, 110, 131, 127}));
}

TEST(SelectionFrameTest, OnlyTheFirstPressOfACaptureStartsADrag) {
  SelectionFrame frame = FrameWithRectangle();
  EXPECT_FALSE(frame.Move({500, 500})) << "released: moves change nothing";
  frame.Press({300, 300});  // not armed again: the second press of the same capture
  EXPECT_EQ(frame.CurrentDrag(), Drag::None);
  EXPECT_FALSE(frame.Move({400, 400}));
  EXPECT_EQ(frame.Rectangle(), (Edges{100, 100, 200, 160}));
  EXPECT_EQ(frame.Accepted(kScreen), (ScreenRect{100, 100, 100, 60}));
}

TEST(SelectionFrameTest, TheAcceptedRectangleIsNormalisedCutToTheScreenAndNeverEmpty) {
  struct Case {
    ScreenPoint from;
    ScreenPoint to;
    std::optional<ScreenRect> accepted;
  };
  const std::vector<Case> cases = {
      {{100, 100}, {200, 160}, ScreenRect{100, 100, 100, 60}},
      {{200, 160}, {100, 100}, ScreenRect{100, 100, 100, 60}},  // dragged up and left: the same
      {{200, 100}, {100, 160}, ScreenRect{100, 100, 100, 60}},
      {{750, 550}, {900, 700}, ScreenRect{750, 550, 50, 50}},  // dragged past the screen's edge
      {{10, 10}, {-20, -30}, ScreenRect{0, 0, 10, 10}},
      {{100, 100}, {100, 200}, std::nullopt},   // no width
      {{100, 100}, {300, 100}, std::nullopt},   // no height
      {{900, 100}, {1000, 200}, std::nullopt},  // off the screen
  };
  for (const Case& c : cases) {
    SelectionFrame frame;
    frame.Arm();
    frame.Press(c.from);
    frame.Move(c.to);
    frame.Release();
    EXPECT_EQ(frame.Accepted(kScreen), c.accepted) << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
  }
  EXPECT_EQ(SelectionFrame().Accepted(kScreen), std::nullopt) << "nothing selected yet";
}

TEST(SelectionFrameTest, APressWithoutAMoveKeepsTheRectangleOfTheLastCapture) {
  SelectionFrame frame = FrameWithRectangle();
  frame.Arm();
  frame.Press({400, 400});
  frame.Release();
  EXPECT_EQ(frame.Accepted(kScreen), (ScreenRect{100, 100, 100, 60}));
}

}  // namespace
}  // namespace qs
