// Global hotkeys: a press from another client arrives; a combination held elsewhere fails; a
// held key is one press.
// clang-format off
#include "x11/x11_fixture.h"  // first: gtest before Xlib
// clang-format on

#include "automation/x11/x11_hotkeys.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>

#include <chrono>
#include <thread>

namespace qs::testing_x11 {
namespace {

// Presses keys on the real keyboard from a connection of its own, as a user would.
class Keyboard {
 public:
  Keyboard() : display_(x11::OpenDisplay(TestDisplayName())) {}
  void Tap(const std::vector<KeySym>& combination) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Display* d = display_.get();
    for (KeySym keysym : combination) XTestFakeKeyEvent(d, XKeysymToKeycode(d, keysym), True, CurrentTime);
    for (auto it = combination.rbegin(); it != combination.rend(); ++it) {
      XTestFakeKeyEvent(d, XKeysymToKeycode(d, *it), False, CurrentTime);
    }
    XSync(d, False);
  }
  // One key going down or up; while it is down the server repeats it. A key goes down a few
  // milliseconds after it came up, as a hand presses it: without detectable auto-repeat, a
  // release and a press in one millisecond are a repeat.
  void Down(KeySym keysym) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Send(keysym, True);
  }
  void Up(KeySym keysym) { Send(keysym, False); }

 private:
  void Send(KeySym keysym, Bool down) {
    Display* d = display_.get();
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, keysym), down, CurrentTime);
    XSync(d, False);
  }

  x11::DisplayPtr display_;
};

std::vector<int> WaitForPresses(HotkeyRegistry& hotkeys, std::size_t count) {
  std::vector<int> presses;
  WaitFor(
      [&] {
        pollfd readable{hotkeys.Descriptor(), POLLIN, 0};
        poll(&readable, 1, 10);
        for (int id : hotkeys.TakePresses()) presses.push_back(id);
        return presses.size() >= count;
      },
      2000);
  return presses;
}

using X11HotkeysTest = X11Test;

TEST_F(X11HotkeysTest, PressesArriveWhateverLocksAreOn) {
  auto window = MakeWindow(100, 100, 200, 200, 0xFFFFFF);
  window->Focus();  // the focus is elsewhere: the grab still takes the keys
  std::unique_ptr<HotkeyRegistry> hotkeys = platform_->CreateHotkeys();
  ASSERT_GE(hotkeys->Descriptor(), 0);
  ASSERT_TRUE(hotkeys->Register(33001, kHotkeyCtrl, 0x79));        // Ctrl+F10
  ASSERT_TRUE(hotkeys->Register(33002, kHotkeyNoModifier, 0x25));  // Left arrow
  ASSERT_TRUE(hotkeys->Register(33003, kHotkeyShift | kHotkeyAlt, 0x31));
  EXPECT_FALSE(hotkeys->Register(33004, kHotkeyCtrl, 0x79));  // the same combination again
  EXPECT_FALSE(hotkeys->Register(33001, kHotkeyCtrl, 0x7A));  // the same id again
  EXPECT_FALSE(hotkeys->Register(33005, kHotkeyCtrl, 0));     // no key
  Keyboard keyboard;
  keyboard.Tap({XK_Control_L, XK_F10});
  keyboard.Tap({XK_F10});  // without Ctrl: not ours
  keyboard.Tap({XK_Left});
  keyboard.Tap({XK_Shift_L, XK_Alt_L, XK_1});
  EXPECT_EQ(WaitForPresses(*hotkeys, 3), (std::vector<int>{33001, 33002, 33003}));
  keyboard.Tap({XK_Caps_Lock});
  keyboard.Tap({XK_Num_Lock});
  keyboard.Tap({XK_Control_L, XK_F10});
  EXPECT_EQ(WaitForPresses(*hotkeys, 1), (std::vector<int>{33001}));
  keyboard.Tap({XK_Caps_Lock});
  keyboard.Tap({XK_Num_Lock});
  hotkeys->Unregister(33001);
  keyboard.Tap({XK_Control_L, XK_F10});
  keyboard.Tap({XK_Left});
  EXPECT_EQ(WaitForPresses(*hotkeys, 1), (std::vector<int>{33002}));
  EXPECT_TRUE(window->WaitForEvents([](const auto& events) {
    for (const Received& e : events) {
      if (e.type == x11::kKeyPressEvent && e.keysym == XK_F10) return true;
    }
    return false;
  }));  // released combinations reach the focus again
}

// A pressed hotkey's grab would take every key until the hotkey is let go, so a run started
// by it would type its first keys, and a run stopped by it let go of its held keys, into this
// program instead of the window with the focus.
TEST_F(X11HotkeysTest, KeysPressedWhileAHotkeyIsHeldReachTheFocus) {
  auto window = MakeWindow(100, 100, 200, 200, 0xFFFFFF);
  window->Focus();
  std::unique_ptr<HotkeyRegistry> hotkeys = platform_->CreateHotkeys();
  ASSERT_TRUE(hotkeys->Register(33001, kHotkeyCtrl, 0x79));  // Ctrl+F10
  Keyboard keyboard;
  keyboard.Down(XK_Control_L);
  keyboard.Down(XK_F10);
  EXPECT_EQ(WaitForPresses(*hotkeys, 1), (std::vector<int>{33001}));
  keyboard.Tap({XK_a});
  EXPECT_TRUE(window->WaitForEvents([](const auto& events) {
    bool pressed = false;
    for (const Received& e : events) {
      if (e.base_keysym != XK_a) continue;
      if (e.type == x11::kKeyPressEvent) pressed = true;
      if (e.type == x11::kKeyReleaseEvent && pressed) return true;
    }
    return false;
  }));
  keyboard.Up(XK_F10);
  keyboard.Up(XK_Control_L);
  // The hold ended with the release, which the grab no longer saw: the next press counts.
  keyboard.Tap({XK_Control_L, XK_F10});
  EXPECT_EQ(WaitForPresses(*hotkeys, 1), (std::vector<int>{33001}));
}

// A hotkey also takes its key with other modifiers held, but leaves every combination another
// client holds to that client.
TEST_F(X11HotkeysTest, ACombinationHeldByAnotherClientFails) {
  std::unique_ptr<HotkeyRegistry> first = platform_->CreateHotkeys();
  std::unique_ptr<HotkeyRegistry> second = platform_->CreateHotkeys();
  ASSERT_TRUE(first->Register(1, kHotkeyCtrl | kHotkeyShift, 0x51));  // Ctrl+Shift+Q
  EXPECT_FALSE(second->Register(1, kHotkeyCtrl | kHotkeyShift, 0x51));
  EXPECT_TRUE(second->Register(2, kHotkeyCtrl, 0x51));  // a different combination
  Keyboard keyboard;
  keyboard.Tap({XK_Control_L, XK_Shift_L, XK_q});
  EXPECT_EQ(WaitForPresses(*first, 1), (std::vector<int>{1}));
  keyboard.Tap({XK_Control_L, XK_q});
  keyboard.Tap({XK_Control_L, XK_Alt_L, XK_q});
  EXPECT_EQ(WaitForPresses(*second, 2), (std::vector<int>{2, 2}));
  first->Unregister(1);
  EXPECT_TRUE(second->Register(1, kHotkeyCtrl | kHotkeyShift, 0x51));
  first.reset();
  keyboard.Tap({XK_Control_L, XK_Shift_L, XK_q});
  EXPECT_EQ(WaitForPresses(*second, 1), (std::vector<int>{1}));
}

// A script that holds a modifier (or a user who does) must not disable the hotkeys, stop-all
// above all: a hotkey with modifiers of its own fires whatever other modifiers and locks are
// down, and goes to the one whose modifiers are held the most. A plain key keeps to itself:
// Shift+F10 is another program's. (Ctrl+Alt with a function key is the console switch of the
// keyboard map, which the server keeps; Ctrl+Q stands in for the Ctrl hotkeys here.)
TEST_F(X11HotkeysTest, HotkeysFireWhateverOtherModifiersAreHeld) {
  auto window = MakeWindow(100, 100, 200, 200, 0xFFFFFF);
  window->Focus();
  std::unique_ptr<HotkeyRegistry> hotkeys = platform_->CreateHotkeys();
  ASSERT_TRUE(hotkeys->Register(1, kHotkeyCtrl, 0x51));                 // Ctrl+Q
  ASSERT_TRUE(hotkeys->Register(2, kHotkeyCtrl | kHotkeyShift, 0x51));  // Ctrl+Shift+Q
  ASSERT_TRUE(hotkeys->Register(3, kHotkeyNoModifier, 0x79));           // F10
  Keyboard keyboard;
  for (const KeySym held : std::vector<KeySym>{XK_Alt_L, XK_Super_L, XK_Control_R, XK_Shift_L}) {
    SCOPED_TRACE(XKeysymToString(held));
    keyboard.Down(held);
    keyboard.Tap({XK_Control_L, XK_q});
    keyboard.Up(held);
    EXPECT_EQ(WaitForPresses(*hotkeys, 1), (std::vector<int>{held == XK_Shift_L ? 2 : 1}));
  }
  for (const KeySym lock : std::vector<KeySym>{XK_Caps_Lock, XK_Num_Lock}) {
    keyboard.Tap({lock});
    keyboard.Down(XK_Super_L);
    keyboard.Tap({XK_Control_L, XK_q});
    keyboard.Up(XK_Super_L);
    keyboard.Tap({XK_F10});
    keyboard.Tap({lock});
    EXPECT_EQ(WaitForPresses(*hotkeys, 2), (std::vector<int>{1, 3})) << XKeysymToString(lock);
  }
  // Given back whole: Ctrl+Shift+Q stays with Ctrl+Q after Ctrl+Shift+Q goes, and reaches the
  // focus when that one goes too.
  hotkeys->Unregister(2);
  keyboard.Tap({XK_Control_L, XK_Shift_L, XK_q});
  EXPECT_EQ(WaitForPresses(*hotkeys, 1), (std::vector<int>{1}));
  hotkeys->Unregister(1);
  keyboard.Tap({XK_Shift_L, XK_F10});
  keyboard.Tap({XK_Control_L, XK_Shift_L, XK_q});
  EXPECT_TRUE(window->WaitForEvents([](const auto& events) {
    bool f10 = false;
    bool q = false;
    for (const Received& e : events) {
      f10 = f10 || (e.type == x11::kKeyPressEvent && e.keysym == XK_F10);
      q = q || (e.type == x11::kKeyPressEvent && e.base_keysym == XK_q);
    }
    return f10 && q;
  }));
  EXPECT_TRUE(hotkeys->TakePresses().empty());
}

// The server's auto-repeat made quick for a test, and put back afterwards.
class QuickRepeat {
 public:
  QuickRepeat() : display_(x11::OpenDisplay(TestDisplayName())) {
    XkbGetAutoRepeatRate(display_.get(), XkbUseCoreKbd, &delay_, &interval_);
    XkbSetAutoRepeatRate(display_.get(), XkbUseCoreKbd, 30, 10);
    XSync(display_.get(), False);
  }
  ~QuickRepeat() {
    XkbSetAutoRepeatRate(display_.get(), XkbUseCoreKbd, delay_, interval_);
    XSync(display_.get(), False);
  }

 private:
  x11::DisplayPtr display_;
  unsigned int delay_ = 0;
  unsigned int interval_ = 0;
};

// A held key repeats, and a program would toggle its script at every repeat. Each physical
// press counts once, also when Ctrl is let go before the key (the repeats then carry no Ctrl
// and must not pass for the plain F10 hotkey), whether the server sends repeats as presses
// alone or as release and press pairs.
TEST_F(X11HotkeysTest, AHeldCombinationIsOnePress) {
  QuickRepeat quick;
  Keyboard keyboard;
  auto hold = [] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); };
  for (auto repeat : {x11::X11HotkeyRegistry::AutoRepeat::kAsked, x11::X11HotkeyRegistry::AutoRepeat::kAsPairs}) {
    SCOPED_TRACE(repeat == x11::X11HotkeyRegistry::AutoRepeat::kAsked ? "detectable" : "as pairs");
    x11::X11HotkeyRegistry hotkeys(x11::OpenDisplay(TestDisplayName()), repeat);
    ASSERT_TRUE(hotkeys.Register(33001, kHotkeyCtrl, 0x79));        // Ctrl+F10
    ASSERT_TRUE(hotkeys.Register(33002, kHotkeyNoModifier, 0x79));  // F10
    ASSERT_TRUE(hotkeys.Register(33003, kHotkeyNoModifier, 0x25));  // Left arrow: marks the end
    keyboard.Down(XK_Control_L);
    keyboard.Down(XK_F10);
    hold();
    keyboard.Up(XK_F10);
    keyboard.Up(XK_Control_L);
    keyboard.Tap({XK_Left});
    EXPECT_EQ(WaitForPresses(hotkeys, 2), (std::vector<int>{33001, 33003}));

    keyboard.Tap({XK_Control_L, XK_F10});  // a second physical press
    keyboard.Down(XK_Control_L);
    keyboard.Down(XK_F10);
    hold();
    keyboard.Up(XK_Control_L);
    hold();
    keyboard.Up(XK_F10);
    keyboard.Tap({XK_F10});  // the plain one, pressed on its own
    keyboard.Tap({XK_Left});
    EXPECT_EQ(WaitForPresses(hotkeys, 4), (std::vector<int>{33001, 33001, 33002, 33003}));

    // Released while held: the hotkey that takes its place starts afresh.
    keyboard.Down(XK_Control_L);
    keyboard.Down(XK_F10);
    EXPECT_EQ(WaitForPresses(hotkeys, 1), (std::vector<int>{33001}));
    hotkeys.Unregister(33001);
    hotkeys.Unregister(33002);
    keyboard.Up(XK_F10);
    keyboard.Up(XK_Control_L);
    ASSERT_TRUE(hotkeys.Register(33004, kHotkeyCtrl, 0x79));
    keyboard.Tap({XK_Control_L, XK_F10});
    EXPECT_EQ(WaitForPresses(hotkeys, 1), (std::vector<int>{33004}));
  }
}

}  // namespace
}  // namespace qs::testing_x11
