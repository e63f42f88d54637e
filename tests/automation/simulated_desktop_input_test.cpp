/*
 * Drives the automation object's mouse, keyboard and text calls and checks what the simulated
 * desktop makes of them: the recorded inputs, the pointer, the focus, and the held keys and
 * buttons. Recorded points are relative to the window that receives the input, or to the screen
 * when there is none, while the pointer is in screen coordinates. The binding belongs to the
 * desktop and decides which window a call reaches and whether the real pointer moves. Some setup
 * calls are recorded too, so tests that compare the whole record clear it after such calls or list
 * them as expected.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "automation/sim/simulated_desktop.h"
#include "automation/sim_inputs.h"

namespace qs {
namespace {

using test::Button;
using test::Input;
using test::Key;
using test::Move;
using test::Text;
using ::testing::ElementsAre;
using Kind = SimInputKind;

// Members are initialised in the order they are declared, so desktop_ must come first: the others
// are made from it. With main_ at (100, 50), its client point (10, 20) is screen point (110, 70).
// No window has the focus until a test activates one.
class SimInputTest : public testing::Test {
 protected:
  std::shared_ptr<SimulatedDesktop> desktop_ = std::make_shared<SimulatedDesktop>();
  std::shared_ptr<AutomationPlugin> plugin_ = desktop_->CreateAutomation();
  WindowHandle main_ = desktop_->AddWindow("main", {100, 50, 400, 300});
  WindowHandle other_ = desktop_->AddWindow("other", {600, 500, 200, 100});
};

TEST_F(SimInputTest, EachMouseModeFamilyMovesAndClicksItsOwnWay) {
  struct Case {
    std::string mode;
    bool moves_pointer;
    bool activates;
  };
  const std::vector<Case> cases = {
      {"normal", true, false},
      {"windows", false, false},
      {"windows3", false, false},
      {"dx", true, true},
      {"dx.mouse.position.lock.api|dx.mouse.api", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mouse mode " + c.mode);
    // Each case starts from the same state: the pointer away from the target and the focus on
    // other_, so that a mode that activates main_ shows it. SetWindowState records an activation
    // of its own, which has to be cleared before the inputs are compared.
    desktop_->SetPointer({5, 5});
    plugin_->SetWindowState(other_, 1);
    desktop_->ClearInputs();
    ASSERT_EQ(plugin_->BindWindow(main_, "normal", c.mode, "normal", 0), 1);

    plugin_->MoveTo(10, 20);
    plugin_->LeftClick();
    plugin_->RightClick();

    const ScreenPoint pointer = desktop_->Pointer();
    const ScreenPoint expected_pointer = c.moves_pointer ? ScreenPoint{110, 70} : ScreenPoint{5, 5};
    EXPECT_EQ(pointer.x, expected_pointer.x);
    EXPECT_EQ(pointer.y, expected_pointer.y);
    std::vector<SimInput> expected;
    // The move activates the window first; the clicks after it add no further activation.
    if (c.activates) expected.push_back(Input(Kind::Activate, main_, "MoveTo"));
    expected.push_back(Move(main_, 10, 20));
    expected.push_back(Button(Kind::ButtonDown, 1, main_, 10, 20, "LeftClick"));
    expected.push_back(Button(Kind::ButtonUp, 1, main_, 10, 20, "LeftClick"));
    expected.push_back(Button(Kind::ButtonDown, 3, main_, 10, 20, "RightClick"));
    expected.push_back(Button(Kind::ButtonUp, 3, main_, 10, 20, "RightClick"));
    EXPECT_EQ(desktop_->Inputs(), expected);
    EXPECT_EQ(desktop_->Focus(), c.activates ? main_ : other_);
    plugin_->UnBindWindow();
  }
}

// A click in this mode goes where the pointer is now, not where MoveTo last put it: screen (130,
// 90) less the window's origin (100, 50) is (30, 40).
TEST_F(SimInputTest, NormalModeClicksFollowThePointerMovedByOthers) {
  plugin_->BindWindow(main_, "normal", "normal", "normal", 0);
  plugin_->MoveTo(10, 20);
  desktop_->SetPointer({130, 90});  // the user moved the mouse
  plugin_->LeftDown();
  EXPECT_EQ(desktop_->Inputs().back(), Button(Kind::ButtonDown, 1, main_, 30, 40, "LeftDown"));
}

// The caller gives screen points, but the record names the window under the point and a position
// within it: (150, 80) falls in main_ at (50, 30). On the bare screen the window is 0 and the
// point stays as it was.
TEST_F(SimInputTest, UnboundCoordinatesAreScreenCoordinates) {
  plugin_->MoveTo(150, 80);
  plugin_->LeftDoubleClick();
  plugin_->MoveTo(1000, 900);  // on the bare screen
  plugin_->RightDown();

  EXPECT_EQ(desktop_->Pointer().x, 1000);
  EXPECT_EQ(desktop_->Pointer().y, 900);
  EXPECT_THAT(desktop_->Inputs(),
              ElementsAre(Move(main_, 50, 30), Button(Kind::ButtonDown, 1, main_, 50, 30, "LeftDoubleClick"),
                          Button(Kind::ButtonUp, 1, main_, 50, 30, "LeftDoubleClick"),
                          Button(Kind::ButtonDown, 1, main_, 50, 30, "LeftDoubleClick"),
                          Button(Kind::ButtonUp, 1, main_, 50, 30, "LeftDoubleClick"), Move(0, 1000, 900),
                          Button(Kind::ButtonDown, 3, 0, 1000, 900, "RightDown")));
}

// The window's position is looked up when the call is made, not when it was bound: 300 - 5 = 295
// and 200 + 7 = 207.
TEST_F(SimInputTest, BoundCoordinatesFollowTheWindowWhenItMoves) {
  plugin_->BindWindow(main_, "normal", "normal", "normal", 0);
  ASSERT_EQ(plugin_->MoveWindow(main_, 300, 200), 1);
  plugin_->MoveTo(-5, 7);  // outside the client area still goes to the bound window
  EXPECT_EQ(desktop_->Pointer().x, 295);
  EXPECT_EQ(desktop_->Pointer().y, 207);
  EXPECT_EQ(desktop_->Inputs().back(), Move(main_, -5, 7));
}

TEST_F(SimInputTest, TheRealPointerStopsAtTheScreenEdgeWhileSentEventsReachAnyPoint) {
  // The window hangs 200 pixels past the left edge of the 1920 x 1080 screen: its client point
  // (50, 50) is off the screen. The pointer modes end at the edge, and their click lands on
  // whatever is there; the sent-event modes click the point itself.
  struct Case {
    std::string mode;
    ScreenPoint pointer;
    SimInput click;
  };
  ASSERT_EQ(plugin_->MoveWindow(main_, -200, 50), 1);
  // Client (50, 50) is screen (-150, 100). The pointer is held at x = 0, which is 0 + 200 = 200
  // within the window, so the pointer modes click (200, 50).
  const std::vector<Case> cases = {
      {"normal", {0, 100}, Button(Kind::ButtonDown, 1, main_, 200, 50, "LeftClick")},
      {"dx", {0, 100}, Button(Kind::ButtonDown, 1, main_, 200, 50, "LeftClick")},
      {"windows", {5, 5}, Button(Kind::ButtonDown, 1, main_, 50, 50, "LeftClick")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mouse mode " + c.mode);
    desktop_->SetPointer({5, 5});
    ASSERT_EQ(plugin_->BindWindow(main_, "normal", c.mode, "normal", 0), 1);
    desktop_->ClearInputs();
    plugin_->MoveTo(50, 50);
    plugin_->LeftClick();
    EXPECT_EQ(desktop_->Pointer().x, c.pointer.x);
    EXPECT_EQ(desktop_->Pointer().y, c.pointer.y);
    const std::vector<SimInput> inputs = desktop_->Inputs();
    ASSERT_GE(inputs.size(), 2u);
    // A click ends the record with a button down and a button up, so the down is second from the
    // end, whatever the move recorded before it.
    EXPECT_EQ(inputs[inputs.size() - 2], c.click);
    plugin_->UnBindWindow();
  }
  // Past the bottom-right corner, unbound: the last pixel of the screen.
  plugin_->MoveTo(5000, 3000);
  EXPECT_EQ(desktop_->Pointer().x, 1919);
  EXPECT_EQ(desktop_->Pointer().y, 1079);
}

TEST_F(SimInputTest, HeldKeysAndButtonsFollowDownAndUp) {
  plugin_->BindWindow(main_, "normal", "windows", "windows", 0);
  plugin_->KeyDown(17);
  plugin_->KeyDown(65);
  plugin_->LeftDown();
  plugin_->RightDown();
  EXPECT_EQ(desktop_->HeldKeys(), (std::set<int>{17, 65}));
  // Held buttons are reported as negative numbers, -1 for the left and -3 for the right, while
  // held keys keep their codes.
  EXPECT_EQ(desktop_->HeldButtons(), (std::set<int>{-1, -3}));

  plugin_->KeyUp(65);
  plugin_->KeyPress(66);
  plugin_->LeftUp();
  plugin_->LeftClick();  // a click leaves nothing held
  EXPECT_EQ(desktop_->HeldKeys(), (std::set<int>{17}));
  EXPECT_EQ(desktop_->HeldButtons(), (std::set<int>{-3}));

  plugin_->KeyUp(17);
  plugin_->RightUp();
  EXPECT_TRUE(desktop_->HeldKeys().empty());
  EXPECT_TRUE(desktop_->HeldButtons().empty());

  // Button inputs lie between the key inputs in the record, so the keys are picked out before
  // their order is checked.
  std::vector<SimInput> keys;
  for (const SimInput& input : desktop_->Inputs()) {
    if (input.kind == Kind::KeyDown || input.kind == Kind::KeyUp) keys.push_back(input);
  }
  EXPECT_THAT(keys, ElementsAre(Key(Kind::KeyDown, 17, main_, "KeyDown"), Key(Kind::KeyDown, 65, main_, "KeyDown"),
                                Key(Kind::KeyUp, 65, main_, "KeyUp"), Key(Kind::KeyDown, 66, main_, "KeyPress"),
                                Key(Kind::KeyUp, 66, main_, "KeyPress"), Key(Kind::KeyUp, 17, main_, "KeyUp")));
}

TEST_F(SimInputTest, KeysGoToTheFocusWindowWhileUnbound) {
  plugin_->KeyPress(13);  // no focus yet
  // State 1 gives other_ the focus, and the activation shows up in the record between the key
  // inputs. The key pressed before it went to window 0.
  plugin_->SetWindowState(other_, 1);
  plugin_->KeyDown(9);
  plugin_->BindWindow(main_, "normal", "normal", "normal", 0);
  plugin_->KeyUp(9);  // bound: the bound window, whatever has the focus
  EXPECT_THAT(desktop_->Inputs(),
              ElementsAre(Key(Kind::KeyDown, 13, 0, "KeyPress"), Key(Kind::KeyUp, 13, 0, "KeyPress"),
                          Input(Kind::Activate, other_, "SetWindowState"), Key(Kind::KeyDown, 9, other_, "KeyDown"),
                          Key(Kind::KeyUp, 9, main_, "KeyUp")));
}

// The binding plays no part here: the handle passed in decides. An unknown handle returns 0 and
// leaves nothing in the record.
TEST_F(SimInputTest, SendStringGoesToTheNamedWindowNotTheBoundOne) {
  plugin_->BindWindow(main_, "normal", "normal", "normal", 0);
  EXPECT_EQ(plugin_->SendString(other_, "abc"), 1);
  EXPECT_EQ(plugin_->SendString2(main_, "中文 text"), 1);
  EXPECT_EQ(plugin_->SendString(0x7777, "lost"), 0);
  EXPECT_THAT(desktop_->Inputs(),
              ElementsAre(Text(other_, "abc", "SendString"), Text(main_, "中文 text", "SendString2")));
}

TEST_F(SimInputTest, BindingIsSharedByEveryAutomationObjectOfTheDesktop) {
  EXPECT_EQ(plugin_->BindWindow(0x7777, "normal", "normal", "normal", 0), 0);
  EXPECT_EQ(desktop_->BoundWindow(), 0u);
  ASSERT_EQ(plugin_->BindWindow(main_, "normal", "windows", "normal", 0), 1);
  EXPECT_EQ(plugin_->BindWindow(0x7777, "normal", "normal", "normal", 0), 0);  // a failed bind keeps the old one
  EXPECT_EQ(desktop_->BoundWindow(), main_);

  // Made after the binding and never bound itself, yet it reads and acts on main_. Unbinding
  // through it below releases plugin_ as well.
  const std::shared_ptr<AutomationPlugin> later = desktop_->CreateAutomation();
  desktop_->SetPixel(main_, 1, 2, 0x00FF00);
  EXPECT_EQ(later->GetColor(1, 2), "00FF00");
  later->MoveTo(3, 4);
  later->KeyPress(32);
  EXPECT_THAT(desktop_->Inputs(), ElementsAre(Move(main_, 3, 4), Key(Kind::KeyDown, 32, main_, "KeyPress"),
                                              Key(Kind::KeyUp, 32, main_, "KeyPress")));

  later->UnBindWindow();
  EXPECT_EQ(desktop_->BoundWindow(), 0u);
  // Client pixel (1, 2) of main_ is screen pixel (100 + 1, 50 + 2).
  EXPECT_EQ(plugin_->GetColor(101, 52), "00FF00");  // the first object now reads the screen
}

TEST_F(SimInputTest, CallsFromSeveralThreadsAreAllRecorded) {
  plugin_->BindWindow(main_, "normal", "normal", "normal", 0);
  constexpr int kRounds = 200;
  {
    // The threads are joined when this vector goes out of scope, so the checks after the block see
    // a finished record. Each thread presses a key of its own, so none releases a key that another
    // holds.
    std::vector<std::jthread> threads;
    for (int t = 0; t < 3; ++t) {
      threads.emplace_back([this, t] {
        const std::shared_ptr<AutomationPlugin> own = desktop_->CreateAutomation();
        for (int i = 0; i < kRounds; ++i) {
          own->MoveTo(t, i);
          own->KeyPress(65 + t);
          (void)desktop_->HeldKeys();
        }
      });
    }
  }
  // Three threads, 200 rounds and three inputs a round (a move, a key down, a key up) make 1800.
  // The two counts agree only while that total fits within kKeptInputs.
  EXPECT_EQ(desktop_->Inputs().size(), 3u * kRounds * 3u);
  EXPECT_EQ(desktop_->InputCount(), 3u * kRounds * 3u);
  EXPECT_TRUE(desktop_->HeldKeys().empty());
}

// An endless dry run must not grow the record without end: the latest inputs are kept, all
// are counted.
TEST_F(SimInputTest, TheRecordKeepsTheLatestInputsAndCountsAll) {
  plugin_->BindWindow(main_, "normal", "normal", "normal", 0);
  desktop_->ClearInputs();
  const int moves = static_cast<int>(SimulatedDesktop::kKeptInputs) + 2500;
  for (int i = 0; i < moves; ++i) {
    // Gives successive moves different points, so the last one can be told apart: i = 1234 goes to
    // (34, 12).
    plugin_->MoveTo(i % 100, i / 100);
    if (i % 10 == 0) plugin_->KeyPress(65);
  }
  const std::vector<SimInput> kept = desktop_->Inputs();
  // A key is pressed at i = 0, 10, 20 and so on, so the number of presses is moves / 10 rounded
  // up, each giving two inputs. With 25 moves that would be (25 + 9) / 10 = 3 presses and 6
  // inputs.
  const std::uint64_t keys = 2 * static_cast<std::uint64_t>((moves + 9) / 10);
  struct Case {
    const char* what;
    std::uint64_t actual, expected;
  };
  const std::vector<Case> cases = {
      {"kept", kept.size(), SimulatedDesktop::kKeptInputs},
      {"all", desktop_->InputCount(), static_cast<std::uint64_t>(moves) + keys},
      {"pointer moves", desktop_->InputCount(SimInputKind::PointerMove), static_cast<std::uint64_t>(moves)},
      {"key downs", desktop_->InputCount(SimInputKind::KeyDown), keys / 2},
      {"key ups", desktop_->InputCount(SimInputKind::KeyUp), keys / 2},
      {"clicks", desktop_->InputCount(SimInputKind::ButtonDown), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.actual, c.expected);
  }
  // The last input is a move only if moves - 1 is not a multiple of ten; otherwise a key press
  // would follow it.
  EXPECT_EQ(kept.back(), Move(main_, (moves - 1) % 100, (moves - 1) / 100)) << "the latest is kept";
  // Clearing resets the totals, overall and by kind, along with the kept inputs.
  desktop_->ClearInputs();
  EXPECT_TRUE(desktop_->Inputs().empty());
  EXPECT_EQ(desktop_->InputCount(), 0u);
  EXPECT_EQ(desktop_->InputCount(SimInputKind::PointerMove), 0u);
}

}  // namespace
}  // namespace qs
