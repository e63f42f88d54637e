// Mouse and keyboard in each mode family, against plain Xlib windows.
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <string>
#include <thread>

#include "script/key_table.h"
#include "x11/x11_fixture.h"

namespace qs::testing_x11 {
namespace {

using x11::kKeyPressEvent;
using x11::kKeyReleaseEvent;

// True once at least one press and one release have arrived, in this window or any child. It
// checks neither order nor count, so tests that care about those look at the events themselves
// afterwards.
bool HasClick(const std::vector<Received>& events) {
  return !OfType(events, ButtonPress).empty() && !OfType(events, ButtonRelease).empty();
}

using X11ModesTest = X11Test;

TEST_F(X11ModesTest, AcceptsEveryModeTextAndRejectsOthers) {
  auto window = MakeWindow(10, 10, 100, 100, 0xFFFFFF);
  for (const char* display : {"normal", "gdi", "gdi2", "dx", "dx3", "dx2"}) {
    for (const char* mouse : {"normal", "windows", "windows2", "windows3", "dx", "dx2"}) {
      for (const char* keyboard : {"normal", "windows", "dx"}) {
        SCOPED_TRACE(std::string(display) + "/" + mouse + "/" + keyboard);
        // There is no unbind between passes, so this also requires that binding an already bound
        // window succeeds, for all 108 combinations.
        EXPECT_EQ(plugin_->BindWindow(window->Id(), display, mouse, keyboard, 0), 1);
      }
    }
  }
  struct Case {
    const char *display, *mouse, *keyboard;
  };
  // The first three rows each spoil one argument and keep the other two valid, so a 0 can only
  // come from that one. The last two show that an empty mode is not taken as a default and that
  // matching is case-sensitive.
  const std::vector<Case> rejected = {
      {"gdi3", "normal", "normal"}, {"normal", "windows4", "normal"}, {"normal", "normal", "dx2"},
      {"", "normal", "normal"},     {"Normal", "normal", "normal"},
  };
  for (const Case& c : rejected) {
    SCOPED_TRACE(std::string(c.display) + "/" + c.mouse + "/" + c.keyboard);
    EXPECT_EQ(plugin_->BindWindow(window->Id(), c.display, c.mouse, c.keyboard, 0), 0);
  }
  EXPECT_EQ(plugin_->BindWindow(0x7FFFFF, "normal", "normal", "normal", 0), 0);  // no such window
}

using X11MouseTest = X11Test;

// The platform's own pointer move (the magnifier's arrow keys): where it is put, and no further
// than the screen's edge.
TEST_F(X11MouseTest, ThePlatformPutsThePointerWhereAskedAndKeepsItOnTheScreen) {
  platform_->MovePointer({123, 45});
  EXPECT_EQ(platform_->CursorPosition().x, 123);
  EXPECT_EQ(platform_->CursorPosition().y, 45);
  const ScreenRect screen = platform_->ScreenSize();
  // Ten past the width and three above the top: each axis is clamped on its own, to width - 1 and
  // to 0.
  platform_->MovePointer({screen.width + 10, -3});
  EXPECT_EQ(platform_->CursorPosition().x, screen.width - 1);
  EXPECT_EQ(platform_->CursorPosition().y, 0);
}

TEST_F(X11MouseTest, ForegroundMovesThePointerAndClicksForReal) {
  auto window = MakeWindow(100, 50, 300, 200, 0xFFFFFF);
  ASSERT_EQ(plugin_->BindWindow(window->Id(), "normal", "normal", "normal", 0), 1);
  // Bound coordinates count from the window's corner. With the window at (100, 50) and no border,
  // (30, 40) is screen point (130, 90), while the events below report (30, 40) again.
  ASSERT_EQ(plugin_->MoveTo(30, 40), 1);
  EXPECT_EQ(platform_->CursorPosition().x, 130);
  EXPECT_EQ(platform_->CursorPosition().y, 90);
  plugin_->LeftClick();
  plugin_->RightClick();
  // Each click releases after it presses, so two releases mean both presses are already recorded
  // and can be read without another wait.
  ASSERT_TRUE(window->WaitForEvents([](const auto& e) { return OfType(e, ButtonRelease).size() == 2; }));
  const std::vector<Received> presses = OfType(window->Events(), ButtonPress);
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_EQ(presses[0].button, 1u);
  EXPECT_EQ(presses[1].button, 3u);
  for (const Received& press : presses) {
    EXPECT_FALSE(press.synthetic);
    EXPECT_EQ(press.x, 30);
    EXPECT_EQ(press.y, 40);
  }
}

TEST_F(X11MouseTest, UnboundCoordinatesAreScreenCoordinates) {
  auto window = MakeWindow(200, 200, 100, 100, 0xFFFFFF);
  // Nothing is bound, so the point is taken from the screen's corner: 250 - 200 = 50 and 260 - 200
  // = 60 inside the window.
  ASSERT_EQ(plugin_->MoveTo(250, 260), 1);
  plugin_->LeftClick();
  ASSERT_TRUE(window->WaitForEvents(HasClick));
  const Received press = OfType(window->Events(), ButtonPress).front();
  EXPECT_EQ(press.x, 50);
  EXPECT_EQ(press.y, 60);
}

// The bound window is covered and the pointer elsewhere: the events still reach it, marked
// synthetic, and the pointer does not move.
TEST_F(X11MouseTest, BackgroundModesSendToTheWindowWithoutMovingThePointer) {
  struct Case {
    const char* mode;
    bool to_child;       // the child under the point receives the click
    bool motion_before;  // a motion event right before the press
  };
  const std::vector<Case> cases = {{"windows", true, false}, {"windows2", false, false}, {"windows3", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    auto window = MakeWindow(100, 100, 300, 200, 0xFFFFFF);
    // The child covers x 50 to 89 and y 60 to 89 of the window. The click at (60, 70) therefore
    // falls inside it, at (10, 10) in the child's own coordinates.
    const WindowHandle child = window->AddChild(50, 60, 40, 30, 0x00FF00);
    // Made last and larger than the window on every side: it spans 50 to 549 by 50 to 449 on the
    // screen, around the window's 100 to 399 by 100 to 299.
    auto cover = MakeWindow(50, 50, 500, 400, 0x000000, "cover");
    // The previous pass leaves its window bound. Without this, the next MoveTo would be relative
    // to that window, not to the screen, and the real pointer would not go to the corner.
    plugin_->UnBindWindow();
    plugin_->MoveTo(5, 5);  // unbound: the real pointer goes to the screen's corner
    ASSERT_EQ(plugin_->BindWindow(window->Id(), "normal", c.mode, "normal", 0), 1);
    ASSERT_EQ(plugin_->MoveTo(60, 70), 1);
    plugin_->LeftDown();
    plugin_->LeftUp();
    ASSERT_TRUE(window->WaitForEvents(HasClick));
    EXPECT_EQ(platform_->CursorPosition().x, 5);
    EXPECT_EQ(platform_->CursorPosition().y, 5);
    EXPECT_TRUE(cover->Events().empty());
    const std::vector<Received> events = window->Events();
    const std::vector<Received> presses = OfType(events, ButtonPress);
    const std::vector<Received> releases = OfType(events, ButtonRelease);
    ASSERT_EQ(presses.size(), 1u);
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_TRUE(presses[0].synthetic);
    // windows2 addresses the bound window itself and so keeps (60, 70); the other two modes pick
    // the child under the point and translate to its coordinates.
    EXPECT_EQ(presses[0].window, c.to_child ? child : window->Id());
    EXPECT_EQ(presses[0].x, c.to_child ? 10 : 60);
    EXPECT_EQ(presses[0].y, c.to_child ? 10 : 70);
    EXPECT_EQ(presses[0].button, 1u);
    EXPECT_EQ(releases[0].state & Button1Mask, Button1Mask);  // the release says the button was down
    const auto press_at =
        std::find_if(events.begin(), events.end(), [](const Received& e) { return e.type == ButtonPress; });
    // Guards the step back on the next line, which would leave the vector if the press were the
    // first event.
    ASSERT_NE(press_at, events.begin());
    EXPECT_EQ((press_at - 1)->type, MotionNotify);  // MoveTo sends one in every background mode
    // MoveTo accounts for one motion. windows3 adds one before the press and one before the
    // release, which makes 3.
    const std::size_t motions = OfType(events, MotionNotify).size();
    EXPECT_EQ(motions, c.motion_before ? 3u : 1u);  // windows3: one more before each button event
  }
}

// The protocol's coordinates are 16-bit: a point beyond that goes to the edge of the range, never
// wraps round (65546 landed at 10), and adding the window's origin cannot overflow.
TEST_F(X11MouseTest, CoordinatesBeyondSixteenBitsStopAtTheEdgeInsteadOfWrapping) {
  // Adding the window's origin of 100 to kMax does not fit an int, so these rows fail if the sum
  // is formed in int before it is clamped.
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  struct Case {
    const char* mode;
    int x, y;
    int expected_x, expected_y;  // normal: where the pointer ends; others: the event's point
  };
  // The near-miss values are chosen to wrap into the window: 65546 is 65536 + 10 and 65556 is
  // 65536 + 20, while -65526 and -65516 also wrap to 10 and 20. A lost clamp would thus show as a
  // click at (10, 20), not as silence.
  const std::vector<Case> cases = {
      {"normal", 65546, 65556, kScreenWidth - 1, kScreenHeight - 1},
      {"normal", -65526, -65516, 0, 0},
      {"normal", kMax, kMax, kScreenWidth - 1, kScreenHeight - 1},
      {"normal", kMin, kMin, 0, 0},
      {"windows2", 65546, 65556, 32767, 32767},
      {"windows2", -65526, -65516, -32768, -32768},
      {"windows2", kMax, kMin, 32767, -32768},
      {"windows", 65546, 65556, 32767, 32767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.x << "," << c.y);
    auto window = MakeWindow(100, 100, 300, 200, 0xFFFFFF);
    ASSERT_EQ(plugin_->BindWindow(window->Id(), "normal", c.mode, "normal", 0), 1);
    ASSERT_EQ(plugin_->MoveTo(c.x, c.y), 1);
    plugin_->LeftClick();
    // A real click at a screen edge lands outside the window, so only the pointer can be checked
    // here. The background modes leave the pointer alone, so there the event's own coordinates are
    // checked.
    if (std::string(c.mode) == "normal") {
      EXPECT_EQ(platform_->CursorPosition().x, c.expected_x);
      EXPECT_EQ(platform_->CursorPosition().y, c.expected_y);
      plugin_->MoveTo(-100, -100);  // a round trip: a wrapped click would have arrived by now
      EXPECT_TRUE(OfType(window->Events(), ButtonPress).empty()) << "no click inside the window";
    } else {
      ASSERT_TRUE(window->WaitForEvents(HasClick));
      const Received press = OfType(window->Events(), ButtonPress).front();
      EXPECT_EQ(press.x, c.expected_x);
      EXPECT_EQ(press.y, c.expected_y);
    }
    plugin_->UnBindWindow();
  }
  auto moved = MakeWindow(100, 100, 50, 50, 0xFFFFFF);
  ASSERT_EQ(plugin_->MoveWindow(moved->Id(), 65546, -65516), 1);
  // The new position is polled until it shows up; a lookup that yields no rectangle counts as not
  // there yet. 65546 and -65516 must stop at 32767 and -32768, where wrapping would give 10 and
  // 20.
  EXPECT_TRUE(WaitFor([&] {
    const auto rect = platform_->WindowRect(moved->Id());
    return rect && rect->x == 32767 && rect->y == -32768;
  }));
}

TEST_F(X11MouseTest, DxModesActivateTheWindowThenClickForReal) {
  for (const char* mode : {"dx", "dx2"}) {
    SCOPED_TRACE(mode);
    // This window spans 0 to 299 on the screen, so it also contains the click point, (120, 120) on
    // the screen. Without the raise it would take the click.
    auto other = MakeWindow(0, 0, 300, 300, 0x000000, "other");
    auto window = MakeWindow(100, 100, 300, 200, 0xFFFFFF);
    other->Raise();
    other->Focus();
    ASSERT_EQ(plugin_->BindWindow(window->Id(), "normal", mode, "normal", 0), 1);
    // Still 0 after binding and 1 after MoveTo: the window is activated by the first input action,
    // not by BindWindow.
    EXPECT_EQ(plugin_->GetWindowState(window->Id(), 1), 0);
    ASSERT_EQ(plugin_->MoveTo(20, 20), 1);  // under `other` until the window is raised
    EXPECT_EQ(plugin_->GetWindowState(window->Id(), 1), 1);
    plugin_->LeftClick();
    ASSERT_TRUE(window->WaitForEvents(HasClick));
    const Received press = OfType(window->Events(), ButtonPress).front();
    EXPECT_FALSE(press.synthetic);
    EXPECT_EQ(press.x, 20);
    EXPECT_EQ(press.y, 20);
    EXPECT_TRUE(OfType(other->Events(), ButtonPress).empty());
  }
}

using X11KeyboardTest = X11Test;

TEST_F(X11KeyboardTest, EachModeFamilyReachesTheWindow) {
  struct Case {
    const char* mode;
    bool synthetic;
  };
  for (const Case& c : std::vector<Case>{{"normal", false}, {"windows", true}, {"dx", false}}) {
    SCOPED_TRACE(c.mode);
    auto window = MakeWindow(100, 100, 300, 200, 0xFFFFFF);
    auto other = MakeWindow(500, 100, 300, 200, 0x000000, "other");
    // Only the foreground mode needs the focus set up for it. For the other two the focus is put
    // on the wrong window on purpose, so keys that merely follow the focus would land in `other`
    // and fail the test.
    if (std::string(c.mode) == "normal") {
      window->Focus();  // foreground keys go where the focus is
    } else {
      other->Focus();
    }
    ASSERT_EQ(plugin_->BindWindow(window->Id(), "normal", "normal", c.mode, 0), 1);
    plugin_->KeyDown(0x10);  // Shift held: a then types A
    plugin_->KeyPress(0x41);
    plugin_->KeyUp(0x10);
    // Shift is let go last, so the second release means that both presses have been recorded as
    // well.
    ASSERT_TRUE(window->WaitForEvents([](const auto& e) { return OfType(e, kKeyReleaseEvent).size() == 2; }));
    const std::vector<Received> presses = OfType(window->Events(), kKeyPressEvent);
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[0].base_keysym, static_cast<KeySym>(XK_Shift_L));
    // keysym is translated with the event's Shift state, so getting A rather than a proves that
    // the state travels with the event, for synthetic events too.
    EXPECT_EQ(presses[1].keysym, static_cast<KeySym>(XK_A));
    EXPECT_EQ(presses[1].synthetic, c.synthetic);
    EXPECT_TRUE(OfType(other->Events(), kKeyPressEvent).empty());
    if (std::string(c.mode) == "windows") {
      EXPECT_EQ(plugin_->GetWindowState(other->Id(), 1), 1);  // the focus stayed
    }
  }
}

// Every key a script may name arrives as the keysym a user pressing that key would produce.
TEST_F(X11KeyboardTest, EveryScriptKeyArrivesAsItsKeysym) {
  // Script names whose keysym is called something else or that follow no pattern. Letters, digits
  // and function keys are worked out in the loop, so any other key added to the script table needs
  // an entry here.
  const std::map<std::string, std::string> expected_names = {
      {"[", "bracketleft"}, {"]", "bracketright"}, {"\\", "backslash"},   {";", "semicolon"},
      {",", "comma"},       {".", "period"},       {"/", "slash"},        {"-", "minus"},
      {"=", "equal"},       {"`", "grave"},        {"Back", "BackSpace"}, {"Tab", "Tab"},
      {"Enter", "Return"},  {"Shift", "Shift_L"},  {"Ctrl", "Control_L"}, {"Alt", "Alt_L"},
      {"Cap", "Caps_Lock"}, {"Esc", "Escape"},     {"Space", "space"},    {"PageUp", "Prior"},
      {"PageDown", "Next"}, {"End", "End"},        {"Home", "Home"},      {"Left", "Left"},
      {"Up", "Up"},         {"Right", "Right"},    {"Down", "Down"},      {"Print Screen", "Print"},
      {"Delete", "Delete"}, {"Win", "Super_L"},    {"Option", "Menu"},
  };
  auto window = MakeWindow(100, 100, 300, 200, 0xFFFFFF);
  // This mode sends synthetic events, which do not change the server's keyboard state: pressing
  // Cap here does not leave the lock on for the keys after it.
  ASSERT_EQ(plugin_->BindWindow(window->Id(), "normal", "normal", "windows", 0), 1);
  const std::vector<ScriptKey>& keys = ScriptKeyTable();
  // Pins the table's size, so adding or removing a key fails here until this test has been adapted
  // to it.
  ASSERT_EQ(keys.size(), 79u);
  for (const ScriptKey& key : keys) {
    const std::string name(key.name);
    SCOPED_TRACE(name);
    std::string keysym_name;
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
      // Scripts name letters in capitals, but base_keysym is the key's first level, which is lower
      // case: "A" is expected as "a".
      keysym_name = std::string(1, static_cast<char>(name[0] - 'A' + 'a'));
    } else if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
      keysym_name = name;
    } else if (name[0] == 'F' && name.size() <= 3 && name.size() >= 2) {
      // Function keys have the same name in both tables, as with "F10". The key "F" never gets
      // this far, since the letter branch above takes it.
      keysym_name = name;
    } else {
      ASSERT_TRUE(expected_names.contains(name));
      keysym_name = expected_names.at(name);
    }
    const KeySym expected = XStringToKeysym(keysym_name.c_str());
    ASSERT_NE(expected, static_cast<KeySym>(NoSymbol)) << keysym_name;
    // Drops the previous key's events, so that the single press required below can only belong to
    // this key.
    window->ClearEvents();
    ASSERT_EQ(plugin_->KeyPress(key.code), 1);
    ASSERT_TRUE(window->WaitForEvents([](const auto& e) { return !OfType(e, kKeyReleaseEvent).empty(); }));
    const std::vector<Received> presses = OfType(window->Events(), kKeyPressEvent);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].base_keysym, expected) << XKeysymToString(presses[0].base_keysym);
  }
  EXPECT_EQ(plugin_->KeyPress(0x07), 0);  // a code without a key
}

// The keyboard map is kept between key presses; a change another client makes is followed.
TEST_F(X11KeyboardTest, KeysFollowAMapAnotherClientChanged) {
  auto window = MakeWindow(100, 100, 300, 200, 0xFFFFFF);
  ASSERT_EQ(plugin_->BindWindow(window->Id(), "normal", "normal", "windows", 0), 1);
  // Returns a value, so it cannot use the fatal ASSERT macros. Unless exactly one press arrived it
  // gives an empty Received, whose keycode 0 and NoSymbol match none of the values compared below.
  const auto press_q = [&] {
    window->ClearEvents();
    EXPECT_EQ(plugin_->KeyPress(0x51), 1);
    EXPECT_TRUE(window->WaitForEvents([](const auto& e) { return !OfType(e, kKeyReleaseEvent).empty(); }));
    const std::vector<Received> presses = OfType(window->Events(), kKeyPressEvent);
    return presses.size() == 1 ? presses[0] : Received{};
  };
  const Received before = press_q();
  ASSERT_EQ(before.base_keysym, static_cast<KeySym>(XK_q));

  // Another client moves q onto a keycode without keysyms and takes it off its own key.
  Display* other = XOpenDisplay(TestDisplayName().c_str());
  ASSERT_NE(other, nullptr);
  int min_code = 0;
  int max_code = 0;
  XDisplayKeycodes(other, &min_code, &max_code);
  int per_code = 0;
  // One flat array with per_code keysyms for each keycode, starting at min_code. It doubles as the
  // backup from which q's key is restored, so it must live until then.
  KeySym* map = XGetKeyboardMapping(other, static_cast<KeyCode>(min_code), max_code - min_code + 1, &per_code);
  ASSERT_NE(map, nullptr);
  // With min_code 8 and per_code 7, for example, keycode 24 starts at index (24 - 8) * 7 = 112.
  const auto keysyms_of = [&](int code) { return map + static_cast<std::ptrdiff_t>(code - min_code) * per_code; };
  int spare = 0;
  // Searches from the highest keycode down and stops at the first one with no keysym on any level.
  // X keycodes start at 8 or above, so 0 can stand for none found.
  for (int code = max_code; code >= min_code && spare == 0; --code) {
    if (std::all_of(keysyms_of(code), keysyms_of(code) + per_code, [](KeySym k) { return k == NoSymbol; })) {
      spare = code;
    }
  }
  ASSERT_NE(spare, 0);
  // The unshifted and shifted levels, in the order the server expects them.
  KeySym q_levels[2] = {XK_q, XK_Q};
  KeySym nothing[1] = {NoSymbol};
  XChangeKeyboardMapping(other, spare, 2, q_levels, 1);
  // A list holding just NoSymbol empties the key. From here on only the spare keycode gives q, so
  // a sender with an outdated map would still use the old one.
  XChangeKeyboardMapping(other, before.keycode, 1, nothing, 1);
  // Makes the server handle both changes before the wait starts; otherwise they could still sit in
  // this connection's output buffer.
  XSync(other, False);
  // The server's notice of the change travels to every client like any event.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const Received after = press_q();
  // The map belongs to the server and outlasts this test, so it is put back before the result is
  // checked. The key gets all its saved levels back, not just q and Q, and the spare keycode is
  // emptied again.
  XChangeKeyboardMapping(other, before.keycode, per_code, keysyms_of(before.keycode), 1);
  XChangeKeyboardMapping(other, spare, 1, nothing, 1);
  XSync(other, False);
  XFree(map);
  XCloseDisplay(other);
  EXPECT_EQ(after.keycode, spare);
  // And back: the key's own keycode again.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(press_q().keycode, before.keycode);
}

}  // namespace
}  // namespace qs::testing_x11
