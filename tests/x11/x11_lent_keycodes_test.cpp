// Lent keycodes outlive the process that lent them by their due time, in a keeper of their own,
// and no other process of ours types with them meanwhile.
#include <X11/keysym.h>
#include <gtest/gtest.h>  // before Xlib, whose macros (None, Bool) clash with its names

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "automation/x11/x11_connection.h"
#include "automation/x11/x11_keycode_keeper.h"
#include "automation/x11/x11_keymap.h"
#include "x11/x11_fixture.h"

namespace qs::testing_x11 {
namespace {

std::vector<KeySym> Keysyms(Display* display, KeyCode code) {
  int per_code = 0;
  KeySym* keysyms = XGetKeyboardMapping(display, code, 1, &per_code);
  std::vector<KeySym> out(keysyms, keysyms + per_code);
  XFree(keysyms);
  return out;
}

// The first keycodes without any keysym.
std::vector<KeyCode> EmptyKeycodes(Display* display, std::size_t count) {
  int min_code = 0;
  int max_code = 0;
  XDisplayKeycodes(display, &min_code, &max_code);
  std::vector<KeyCode> found;
  for (int code = min_code; code <= max_code && found.size() < count; ++code) {
    const std::vector<KeySym> keysyms = Keysyms(display, static_cast<KeyCode>(code));
    if (std::all_of(keysyms.begin(), keysyms.end(), [](KeySym k) { return k == NoSymbol; })) {
      found.push_back(static_cast<KeyCode>(code));
    }
  }
  return found;
}

void Map(Display* display, KeyCode code, KeySym keysym) {
  KeySym pair[2] = {keysym, keysym};
  XChangeKeyboardMapping(display, code, 2, pair, 1);
  XSync(display, False);
}

std::string Entry(KeyCode code, KeySym keysym, int due_ms) {
  std::string entry = std::to_string(code);
  entry.append(":").append(std::to_string(keysym)).append(":").append(std::to_string(due_ms));
  return entry;
}

class KeycodeKeeperTest : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    display_ = x11::OpenDisplay(TestDisplayName());
    ASSERT_NE(display_, nullptr);
  }
  void TearDown() override {
    x11::SetKeycodeKeeperProgram("");
    X11Test::TearDown();
  }
  Display* D() { return display_.get(); }
  x11::DisplayPtr display_;
};

TEST_F(KeycodeKeeperTest, GivesBackWhatIsStillListedAndCarriesItsKeysymAndLeavesTheRest) {
  const std::vector<KeyCode> codes = EmptyKeycodes(D(), 3);
  ASSERT_EQ(codes.size(), 3u);
  const KeySym zhong = 0x1004E2D;  // 中
  const KeySym wen = 0x1006587;    // 文
  for (KeyCode code : codes) Map(D(), code, zhong);
  x11::AnnounceKeptKeycodes(D(), {{codes[0], zhong, 0}, {codes[1], zhong, 0}, {codes[2], zhong, 0}});
  Map(D(), codes[1], wen);                  // another program took the second one over
  x11::WithdrawKeptKeycode(D(), codes[2]);  // and a process of ours the third

  EXPECT_EQ(x11::RunKeycodeKeeper(
                {TestDisplayName(), Entry(codes[0], zhong, 50), Entry(codes[1], zhong, 0), Entry(codes[2], zhong, 0)}),
            0);
  EXPECT_EQ(Keysyms(D(), codes[0])[0], static_cast<KeySym>(NoSymbol));
  EXPECT_EQ(Keysyms(D(), codes[1])[0], wen) << "not ours any more: left as the other program mapped it";
  EXPECT_EQ(Keysyms(D(), codes[2])[0], zhong) << "taken over: left to the process that took it";
  EXPECT_TRUE(x11::KeptKeycodes(D()).empty()) << "the keeper takes what it gave back off the list";
  Map(D(), codes[1], NoSymbol);
  Map(D(), codes[2], NoSymbol);
}

TEST_F(KeycodeKeeperTest, RefusesArgumentsItCannotReadAndChangesNothing) {
  const std::vector<KeyCode> codes = EmptyKeycodes(D(), 1);
  ASSERT_EQ(codes.size(), 1u);
  Map(D(), codes[0], XK_a);
  const std::string good = Entry(codes[0], XK_a, 0);
  const std::vector<std::vector<std::string>> bad = {
      {},
      {TestDisplayName()},
      {TestDisplayName(), good, "7:97:0"},  // below the lowest keycode
      {TestDisplayName(), good, "300:97:0"},
      {TestDisplayName(), good, "20:0:0"},  // no keysym
      {TestDisplayName(), good, "20:97"},
      {TestDisplayName(), good, "20:97:x"},
      {TestDisplayName(), good, "20:97:5 "},
  };
  for (const auto& args : bad) {
    SCOPED_TRACE(args.size() > 2 ? args[2] : "(too few)");
    EXPECT_EQ(x11::RunKeycodeKeeper(args), 2);
    EXPECT_EQ(Keysyms(D(), codes[0])[0], static_cast<KeySym>(XK_a));
  }
  EXPECT_EQ(x11::RunKeycodeKeeper({":99999", good}), 1) << "no display";
  Map(D(), codes[0], NoSymbol);
}

// A run that starts while an ended one's keeper still holds keycodes takes them over: it types
// with them at once (no spare keycode is short, no character waits), and the keeper leaves them.
TEST_F(KeycodeKeeperTest, AMapperTakesOverKeptKeycodesAndTheKeeperLeavesThem) {
  const std::vector<KeyCode> codes = EmptyKeycodes(D(), 1);
  ASSERT_EQ(codes.size(), 1u);
  const KeySym zhong = 0x1004E2D;
  Map(D(), codes[0], zhong);  // as another process left it, its keeper to give it back
  x11::AnnounceKeptKeycodes(D(), {{codes[0], zhong, 1000}});
  {
    x11::KeyMapper mapper(D());
    const auto stroke = mapper.Stroke(zhong);
    ASSERT_TRUE(stroke.has_value());
    EXPECT_EQ(stroke->code, codes[0]);
    EXPECT_TRUE(x11::KeyMapper::IsLent(codes[0])) << "ours now, given back by us";
  }
  EXPECT_TRUE(x11::KeptKeycodes(D()).empty());
  EXPECT_EQ(x11::RunKeycodeKeeper({TestDisplayName(), Entry(codes[0], zhong, 0)}), 0);
  EXPECT_EQ(Keysyms(D(), codes[0])[0], zhong) << "the keeper leaves what was taken over";
}

// The platform's close hands what it lent to the keeper (this test program, started again) and
// returns without waiting; the keeper gives the keycodes back once they are due.
TEST_F(KeycodeKeeperTest, ClosingHandsLentKeycodesToTheKeeper) {
  x11::SetKeycodeKeeperProgram("/proc/self/exe");
  auto window = MakeWindow(100, 100, 300, 200, 0xFFFFFF);
  int min_code = 0;
  int max_code = 0;
  XDisplayKeycodes(D(), &min_code, &max_code);
  std::vector<std::vector<KeySym>> before;
  for (int code = min_code; code <= max_code; ++code) before.push_back(Keysyms(D(), static_cast<KeyCode>(code)));
  const auto map_now = [&] {
    std::vector<std::vector<KeySym>> map;
    for (int code = min_code; code <= max_code; ++code) map.push_back(Keysyms(D(), static_cast<KeyCode>(code)));
    return map;
  };

  ASSERT_EQ(plugin_->BindWindow(window->Id(), "normal", "normal", "windows", 0), 1);
  ASSERT_EQ(plugin_->SendString(window->Id(), "中"), 1);
  KeeperHold hold;
  plugin_.reset();
  platform_.reset();
  EXPECT_FALSE(x11::AnyLentKeycodes()) << "handed over";
  const std::vector<x11::KeptKeycode> kept = x11::KeptKeycodes(D());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(Keysyms(D(), kept[0].code)[0], static_cast<KeySym>(0x1004E2D)) << "still there for a late reader";
  hold.Release();
  EXPECT_TRUE(WaitFor([&] { return map_now() == before; }, 20000)) << "the keeper gave it back";
  EXPECT_TRUE(WaitFor([&] { return x11::KeptKeycodes(D()).empty(); }, 2000));
  EXPECT_TRUE(window->WaitForEvents([&](const auto&) { return window->TypedText() == U"中"; }));
}

// A keycode last used longer ago than its due time is not given back as the program closes
// either: a receiver that far behind would read its key as nothing. The keeper, which first
// waits for the windows to answer a ping, gives it back.
TEST_F(KeycodeKeeperTest, ClosingHandsEvenDueKeycodesToTheKeeper) {
  x11::SetKeycodeKeeperProgram("/proc/self/exe");
  auto window = MakeWindow(100, 100, 300, 200, 0xFFFFFF);
  ASSERT_EQ(plugin_->BindWindow(window->Id(), "normal", "normal", "windows", 0), 1);
  ASSERT_EQ(plugin_->SendString(window->Id(), "中"), 1);
  // The due time itself is what is waited for: nothing else marks it.
  std::this_thread::sleep_for(std::chrono::milliseconds(x11::kRestoreDelayMs + 200));
  KeeperHold hold;
  plugin_.reset();
  platform_.reset();
  EXPECT_FALSE(x11::AnyLentKeycodes()) << "handed over";
  EXPECT_EQ(x11::KeptKeycodes(D()).size(), 1u) << "the due keycode went to the keeper, not straight back";
  hold.Release();
  EXPECT_TRUE(WaitFor([&] { return x11::KeptKeycodes(D()).empty(); }, 20000)) << "the keeper gave it back";
  EXPECT_TRUE(window->WaitForEvents([&](const auto&) { return window->TypedText() == U"中"; }));
}

}  // namespace
}  // namespace qs::testing_x11
