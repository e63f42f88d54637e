// Both text routes type any text, Chinese included, and leave the keyboard map as it was once unbound.
#include <X11/keysym.h>
#include <gtest/gtest.h>  // before Xlib, whose macros (None, Bool) clash with its names

#include <chrono>
#include <iostream>
#include <stop_token>
#include <thread>
#include <vector>

#include "automation/x11/x11_keymap.h"
#include "core/interruption.h"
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
  // Lent keycodes stay mapped for slow receivers until the binding ends, and are given back
  // in the background afterwards.
  plugin_->UnBindWindow();
  EXPECT_TRUE(WaitFor([&] { return KeyboardMap(window->Connection()) == map_before; }, 20000));
  EXPECT_EQ(plugin_->SendString(0x7FFFFF, "x"), 0);
  EXPECT_EQ(plugin_->SendString2(0x7FFFFF, "x"), 0);
}

// Giving lent keycodes back never holds up an unbinding (a stop) or the platform's close (the
// program's end), which used to wait until the restoring delay after their last use.
TEST_F(X11TextTest, GivingLentKeycodesBackDelaysNeitherUnbindingNorClosing) {
  using Clock = std::chrono::steady_clock;
  const auto millis = [](Clock::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d); };
  auto window = MakeWindow(100, 100, 300, 200, 0xFFFFFF);
  const std::vector<KeySym> map_before = KeyboardMap(window->Connection());
  for (const bool close_platform : {false, true}) {
    SCOPED_TRACE(close_platform ? "closing the platform" : "unbinding");
    if (!platform_) {
      platform_ = x11::X11Platform::Connect(TestDisplayName());
      plugin_ = platform_->CreateAutomation();
    }
    window->ClearEvents();
    ASSERT_EQ(plugin_->BindWindow(window->Id(), "normal", "normal", "windows", 0), 1);
    ASSERT_EQ(plugin_->SendString(window->Id(), "é中"), 1);
    ASSERT_TRUE(x11::AnyLentKeycodes());
    const auto started = Clock::now();
    if (close_platform) {
      plugin_.reset();
      platform_.reset();
    } else {
      plugin_->UnBindWindow();
    }
    const auto took = millis(Clock::now() - started);
    std::cout << (close_platform ? "closing the platform" : "unbinding") << " after typing took " << took.count()
              << " ms\n";
    EXPECT_LT(took, std::chrono::milliseconds(x11::kRestoreDelayMs * 3 / 4));
    if (close_platform) {
      EXPECT_FALSE(x11::AnyLentKeycodes()) << "closed: all given back at once";
      EXPECT_EQ(KeyboardMap(window->Connection()), map_before);
    } else {
      EXPECT_TRUE(WaitFor([&] { return KeyboardMap(window->Connection()) == map_before; }, 20000));
      EXPECT_FALSE(x11::AnyLentKeycodes());
    }
    EXPECT_TRUE(window->WaitForEvents([&](const auto&) { return window->TypedText().size() >= 2; }));
    EXPECT_EQ(window->TypedText(), U"é中");
  }
}

// A stop ends a text between two characters, also while the typing waits for a lent keycode to
// be free again: the rest is not typed, and what was typed came in order.
TEST_F(X11TextTest, AStopEndsATextBetweenCharacters) {
  // More distinct characters than spare keycodes: the typing has to wait to map keycodes anew.
  const std::u32string text =
      U"天地玄黄宇宙洪荒日月盈昃辰宿列张寒来暑往秋收冬藏闰余成岁律吕调阳云腾致雨露结为霜金生丽水玉出昆冈剑号巨阙珠称夜"
      U"光果珍李柰菜重芥姜海咸河淡";
  std::string utf8;
  for (char32_t c : text) {
    const auto code = static_cast<std::uint32_t>(c);
    utf8 += static_cast<char>(0xE0 | (code >> 12));
    utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (code & 0x3F));
  }
  auto window = MakeWindow(100, 100, 300, 200, 0xFFFFFF);
  std::stop_source stop;
  std::thread typing([&] {
    InterruptionScope scope(stop.get_token());
    plugin_->SendString(window->Id(), utf8);
  });
  EXPECT_TRUE(window->WaitForEvents([&](const auto&) { return !window->TypedText().empty(); }));
  stop.request_stop();
  typing.join();
  XSync(window->Connection(), False);
  const std::u32string typed = window->TypedText();
  EXPECT_LT(typed.size(), text.size()) << "the rest of the text is not typed";
  EXPECT_EQ(typed, text.substr(0, typed.size())) << "what was typed came in order";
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
