// Both text routes type any text, Chinese included, and leave the keyboard map as it was once unbound.
#include <X11/keysym.h>

#include <vector>

#include "x11/x11_fixture.h"

namespace qs::testing_x11 {
namespace {

std::vector<KeySym> KeyboardMap(Display* display) {
  int min_code = 0;
  int max_code = 0;
  XDisplayKeycodes(display, &min_code, &max_code);
  int per_code = 0;
  KeySym* keysyms = XGetKeyboardMapping(display, static_cast<KeyCode>(min_code), max_code - min_code + 1, &per_code);
  std::vector<KeySym> map(keysyms, keysyms + (max_code - min_code + 1) * per_code);
  XFree(keysyms);
  return map;
}

using X11TextTest = X11Test;

TEST_F(X11TextTest, BothRoutesTypeChineseAndRestoreTheKeyboardMap) {
  struct Case {
    std::string utf8;
    std::u32string expected;
  };
  // The last text has more distinct characters missing from the keyboard than spare keycodes.
  const std::vector<Case> texts = {
      {"Hello, World! ~_+", U"Hello, World! ~_+"},
      {"青梭 Qingsuo 中文 üé", U"青梭 Qingsuo 中文 üé"},
      {"天地玄黄宇宙洪荒日月盈昃辰宿列张寒来暑往秋收冬藏闰余成岁律吕调阳云腾致雨露结为霜金生丽水玉出昆冈",
       U"天地玄黄宇宙洪荒日月盈昃辰宿列张寒来暑往秋收冬藏闰余成岁律吕调阳云腾致雨露结为霜金生丽水玉出昆冈"},
  };
  auto window = MakeWindow(100, 100, 300, 200, 0xFFFFFF);
  auto other = MakeWindow(500, 100, 300, 200, 0x000000, "other");
  const std::vector<KeySym> map_before = KeyboardMap(window->Connection());
  for (const char* route : {"SendString", "SendString2"}) {
    for (const Case& text : texts) {
      SCOPED_TRACE(std::string(route) + ": " + text.utf8);
      other->Focus();
      window->ClearEvents();
      const int result = std::string(route) == "SendString" ? plugin_->SendString(window->Id(), text.utf8)
                                                            : plugin_->SendString2(window->Id(), text.utf8);
      EXPECT_EQ(result, 1);
      EXPECT_TRUE(
          window->WaitForEvents([&](const auto&) { return window->TypedText().size() >= text.expected.size(); }));
      EXPECT_EQ(window->TypedText(), text.expected);
      EXPECT_TRUE(other->Events().empty());
      const bool synthetic = std::string(route) == "SendString";
      for (const Received& event : window->Events()) EXPECT_EQ(event.synthetic, synthetic);
    }
  }
  // Lent keycodes stay mapped for slow receivers until the binding ends.
  plugin_->UnBindWindow();
  EXPECT_EQ(KeyboardMap(window->Connection()), map_before);
  EXPECT_EQ(plugin_->SendString(0x7FFFFF, "x"), 0);
  EXPECT_EQ(plugin_->SendString2(0x7FFFFF, "x"), 0);
}

TEST_F(X11TextTest, SendStringLeavesFocusAndLineEndsBecomeReturn) {
  auto window = MakeWindow(100, 100, 300, 200, 0xFFFFFF);
  auto other = MakeWindow(500, 100, 300, 200, 0x000000, "other");
  other->Focus();
  ASSERT_EQ(plugin_->SendString(window->Id(), "a\r\nb\nc\td"), 1);
  ASSERT_TRUE(window->WaitForEvents([](const auto& e) { return e.size() >= 14; }));
  std::vector<KeySym> typed;
  for (const Received& event : window->Events()) {
    if (event.type == x11::kKeyPressEvent) typed.push_back(event.keysym);
  }
  const std::vector<KeySym> expected = {XK_a, XK_Return, XK_b, XK_Return, XK_c, XK_Tab, XK_d};
  EXPECT_EQ(typed, expected);
  EXPECT_EQ(platform_->CreateAutomation()->GetWindowState(other->Id(), 1), 1);
}

}  // namespace
}  // namespace qs::testing_x11
