// Global hotkeys: a press from another client arrives; a combination held elsewhere fails.
// clang-format off
#include "x11/x11_fixture.h"  // first: gtest before Xlib
// clang-format on

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>

namespace qs::testing_x11 {
namespace {

// Presses keys on the real keyboard from a connection of its own, as a user would.
class Keyboard {
 public:
  Keyboard() : display_(x11::OpenDisplay(TestDisplayName())) {}
  void Tap(const std::vector<KeySym>& combination) {
    Display* d = display_.get();
    for (KeySym keysym : combination) XTestFakeKeyEvent(d, XKeysymToKeycode(d, keysym), True, CurrentTime);
    for (auto it = combination.rbegin(); it != combination.rend(); ++it) {
      XTestFakeKeyEvent(d, XKeysymToKeycode(d, *it), False, CurrentTime);
    }
    XSync(d, False);
  }

 private:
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

TEST_F(X11HotkeysTest, ACombinationHeldByAnotherClientFails) {
  std::unique_ptr<HotkeyRegistry> first = platform_->CreateHotkeys();
  std::unique_ptr<HotkeyRegistry> second = platform_->CreateHotkeys();
  ASSERT_TRUE(first->Register(1, kHotkeyCtrl, 0x78));
  EXPECT_FALSE(second->Register(1, kHotkeyCtrl, 0x78));
  EXPECT_TRUE(second->Register(2, kHotkeyCtrl | kHotkeyShift, 0x78));  // a different combination
  first->Unregister(1);
  EXPECT_TRUE(second->Register(1, kHotkeyCtrl, 0x78));
  first.reset();
  Keyboard keyboard;
  keyboard.Tap({XK_Control_L, XK_F9});
  EXPECT_EQ(WaitForPresses(*second, 1), (std::vector<int>{1}));
}

}  // namespace
}  // namespace qs::testing_x11
