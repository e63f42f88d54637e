// Keys and buttons a script holds are let go when the program closes its platform: XTest
// presses stay down in the server after our connections close, and a window sent a press
// believes the key down until it is sent the release.
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "x11/x11_fixture.h"
// after the fixture: Xlib's macros must come after gtest
#include "automation/x11/x11_pressed_inputs.h"

namespace qs::testing_x11 {
namespace {

// The keycodes the server holds down, and its pointer buttons down, as any client sees them.
std::vector<KeyCode> KeysDown(Display* display) {
  char keys[32] = {};
  XQueryKeymap(display, keys);
  std::vector<KeyCode> down;
  for (int code = 0; code < 256; ++code) {
    if ((keys[code / 8] >> (code % 8)) & 1) down.push_back(static_cast<KeyCode>(code));
  }
  return down;
}

unsigned int ButtonsDown(Display* display) {
  Window root = None;
  Window child = None;
  int x = 0;
  int y = 0;
  unsigned int mask = 0;
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &x, &y, &mask);
  return mask & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask);
}

using X11HeldInputsTest = X11Test;

TEST_F(X11HeldInputsTest, ClosingThePlatformReleasesWhatIsStillHeld) {
  struct Case {
    const char* mouse;
    const char* keyboard;
    bool synthetic;
  };
  for (const Case& c : std::vector<Case>{{"normal", "normal", false}, {"windows", "windows", true}}) {
    SCOPED_TRACE(c.mouse);
    if (!platform_) {
      platform_ = x11::X11Platform::Connect(TestDisplayName());
      plugin_ = platform_->CreateAutomation();
    }
    auto window = MakeWindow(100, 100, 300, 200, 0xFFFFFF);
    window->Focus();
    Display* observer = window->Connection();
    const KeyCode shift = XKeysymToKeycode(observer, XK_Shift_L);
    const KeyCode a = XKeysymToKeycode(observer, XK_a);
    ASSERT_EQ(plugin_->BindWindow(window->Id(), "normal", c.mouse, c.keyboard, 0), 1);
    ASSERT_EQ(plugin_->MoveTo(30, 40), 1);
    ASSERT_EQ(plugin_->KeyDown(0x10), 1);  // Shift
    ASSERT_EQ(plugin_->KeyDown(0x41), 1);  // A
    ASSERT_EQ(plugin_->LeftDown(), 1);
    ASSERT_EQ(plugin_->RightDown(), 1);
    ASSERT_EQ(plugin_->KeyPress(0x42), 1);  // B, pressed and released: nothing to let go
    // B's release comes last; clearing before it arrived would count it among the releases below.
    ASSERT_TRUE(window->WaitForEvents([](const auto& e) {
      return OfType(e, ButtonPress).size() == 2 && OfType(e, x11::kKeyReleaseEvent).size() == 1;
    }));
    if (!c.synthetic) {
      const std::vector<KeyCode> held = KeysDown(observer);
      EXPECT_NE(std::find(held.begin(), held.end(), shift), held.end()) << "Shift is down before closing";
      EXPECT_EQ(ButtonsDown(observer), Button1Mask | Button3Mask);
    }
    window->ClearEvents();

    plugin_.reset();
    platform_.reset();  // what the program does last, however it ends

    EXPECT_EQ(KeysDown(observer), std::vector<KeyCode>{}) << "no key is left down in the server";
    EXPECT_EQ(ButtonsDown(observer), 0u);
    ASSERT_TRUE(window->WaitForEvents([](const auto& e) {
      return OfType(e, x11::kKeyReleaseEvent).size() == 2 && OfType(e, ButtonRelease).size() == 2;
    }));
    std::vector<KeyCode> released;
    for (const Received& event : OfType(window->Events(), x11::kKeyReleaseEvent)) {
      EXPECT_EQ(event.synthetic, c.synthetic);
      released.push_back(event.keycode);
    }
    std::sort(released.begin(), released.end());
    std::vector<KeyCode> expected = {shift, a};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(released, expected);
    std::vector<unsigned int> buttons;
    for (const Received& event : OfType(window->Events(), ButtonRelease)) buttons.push_back(event.button);
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(buttons, (std::vector<unsigned int>{1, 3}));
  }
}

TEST_F(X11HeldInputsTest, KeysReleasedByTheScriptAreNotReleasedAgain) {
  auto window = MakeWindow(100, 100, 300, 200, 0xFFFFFF);
  ASSERT_EQ(plugin_->BindWindow(window->Id(), "normal", "windows", "windows", 0), 1);
  plugin_->KeyDown(0x11);  // Ctrl
  plugin_->KeyUp(0x11);
  plugin_->LeftDown();
  plugin_->LeftUp();
  ASSERT_TRUE(window->WaitForEvents([](const auto& e) { return OfType(e, ButtonRelease).size() == 1; }));
  window->ClearEvents();
  plugin_.reset();
  platform_.reset();
  XSync(window->Connection(), False);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // time for a release there should not be
  EXPECT_TRUE(window->Events().empty());
}

// A stop-all unbinds at once, and the stopped run lets go of its keys only afterwards: the
// window it sent presses to must get the releases from the unbinding itself.
TEST_F(X11HeldInputsTest, UnbindingLetsGoOfWhatWasSentDownToTheWindow) {
  auto window = MakeWindow(100, 100, 300, 200, 0xFFFFFF);
  const KeyCode a = XKeysymToKeycode(window->Connection(), XK_a);
  ASSERT_EQ(plugin_->BindWindow(window->Id(), "normal", "windows", "windows", 0), 1);
  ASSERT_EQ(plugin_->MoveTo(30, 40), 1);
  ASSERT_EQ(plugin_->KeyDown(0x41), 1);
  ASSERT_EQ(plugin_->LeftDown(), 1);
  ASSERT_TRUE(window->WaitForEvents([](const auto& e) { return OfType(e, ButtonPress).size() == 1; }));
  window->ClearEvents();

  ASSERT_EQ(plugin_->UnBindWindow(), 1);
  ASSERT_TRUE(window->WaitForEvents([](const auto& e) {
    return OfType(e, x11::kKeyReleaseEvent).size() == 1 && OfType(e, ButtonRelease).size() == 1;
  }));
  EXPECT_EQ(OfType(window->Events(), x11::kKeyReleaseEvent)[0].keycode, a);
  EXPECT_TRUE(OfType(window->Events(), x11::kKeyReleaseEvent)[0].synthetic);
  EXPECT_EQ(OfType(window->Events(), ButtonRelease)[0].button, 1u);
  EXPECT_FALSE(x11::AnyPressedInputs(window->Connection())) << "nothing is left to let go at the end";
}

}  // namespace
}  // namespace qs::testing_x11
