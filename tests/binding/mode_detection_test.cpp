// The background mode detection on the simulated desktop: a target whose own pixels only some
// display modes can read (the others read the screen, black off it), the modes tried in order,
// the message of each end, and what every end leaves behind: the window where it was, nothing
// bound, the button usable, no reference file anywhere.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "automation/sim/simulated_desktop.h"
#include "binding/mode_detection_thread.h"
#include "core/main_window_controls.h"
#include "support/busy_corner.h"
#include "support/door.h"
#include "support/mock_automation.h"

namespace qs {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using ::testing::_;

constexpr SimRect kPlace{300, 200, 400, 300};

// The condition is tested before the clock, so it runs at least once, and it runs on the test's
// own thread. What it reads while the detection is still working must therefore be guarded or
// atomic.
bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s) {
  const auto deadline = Clock::now() + limit;
  while (!condition()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// The simulated desktop's automation object, logging the calls the detection makes.
class LoggedAutomation : public testing::NiceMock<MockAutomation> {
 public:
  // Each default action forwards to the real simulated object, so the detection sees true results
  // while the test reads the log. NiceMock keeps calls without an expectation quiet. A method with
  // no default here returns gmock's default value and does not reach the simulation.
  explicit LoggedAutomation(std::shared_ptr<AutomationPlugin> real) : real_(std::move(real)) {
    ON_CALL(*this, BindWindow(_, _, _, _, _))
        .WillByDefault([this](WindowHandle w, const std::string& display, const std::string& mouse,
                              const std::string& keyboard, int mode) {
          // Logged before the bind is made, so a door set for this text holds the thread while the
          // mode is still unbound. The mode number is left out of the text.
          Log("BindWindow " + display + " " + mouse + " " + keyboard);
          return real_->BindWindow(w, display, mouse, keyboard, mode);
        });
    ON_CALL(*this, UnBindWindow()).WillByDefault([this] {
      Log("UnBindWindow");
      return real_->UnBindWindow();
    });
    ON_CALL(*this, MoveWindow(_, _, _)).WillByDefault([this](WindowHandle w, int x, int y) {
      Log("MoveWindow " + std::to_string(x) + "," + std::to_string(y));
      return real_->MoveWindow(w, x, y);
    });
    ON_CALL(*this, GetClientSize(_, _, _)).WillByDefault([this](WindowHandle w, int& width, int& height) {
      return real_->GetClientSize(w, width, height);
    });
    ON_CALL(*this, Capture(_, _, _, _, _)).WillByDefault([this](int x1, int y1, int x2, int y2, const std::string& f) {
      Log("Capture " + std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2) + "," +
          std::to_string(y2));
      {
        // This block ends before the real capture starts, so a reader of the captured path does
        // not wait for the capture to finish.
        std::lock_guard lock(mutex_);
        captured_ = f;
      }
      return real_->Capture(x1, y1, x2, y2, f);
    });
    ON_CALL(*this, SetPath(_)).WillByDefault([this](const std::string& folder) { return real_->SetPath(folder); });
    ON_CALL(*this, MatchPicName(_)).WillByDefault([this](const std::string& pattern) {
      return real_->MatchPicName(pattern);
    });
    ON_CALL(*this, FindPicture(_, _, _, _, _, _, _, _))
        .WillByDefault([this](int x1, int y1, int x2, int y2, const std::string& pictures, const std::string& tolerance,
                              double similarity, int direction) {
          // The search runs before it is logged, unlike the other logged calls, because its result
          // is part of the text. A door set on such a text would hold the thread after the search,
          // not before it.
          const std::optional<FoundPicture> found =
              real_->FindPicture(x1, y1, x2, y2, pictures, tolerance, similarity, direction);
          Log("FindPicture " + std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2) + "," +
              std::to_string(y2) + " " + pictures + " -> " + FoundPictureText(found));
          return found;
        });
  }

  // Returns a copy made under the lock, so the caller can walk through it while the detection goes
  // on logging.
  std::vector<std::string> Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  // The calls whose text begins with `prefix`.
  std::vector<std::string> Calls(const std::string& prefix) const {
    std::vector<std::string> some;
    // The lock is taken inside Calls() and must not be taken here as well, since the mutex is not
    // recursive. The prefix is matched at the start, so "BindWindow" does not pick up
    // "UnBindWindow".
    for (const std::string& call : Calls()) {
      if (call.starts_with(prefix)) some.push_back(call);
    }
    return some;
  }
  bool Made(const std::string& call) const {
    const std::vector<std::string> all = Calls();
    return std::find(all.begin(), all.end(), call) != all.end();
  }
  // Empty until the first capture, which is how ExpectPutBack tells a run that made no reference
  // file.
  std::filesystem::path CapturedFile() const {
    std::lock_guard lock(mutex_);
    return captured_;
  }
  // The call logged as `call` waits at `door` before it is made.
  void HoldAt(const std::string& call, test::Door& door) {
    // The text must equal the whole logged line. Only the door's address is kept, so the door has
    // to outlive every call that can still match.
    std::lock_guard lock(mutex_);
    held_call_ = call;
    door_ = &door;
  }

 private:
  // The call is recorded first and the wait happens after the lock is released. Made() can thus
  // see a call that is still held at the door; waiting inside the lock would block the test thread
  // before it could open the door.
  void Log(const std::string& call) {
    test::Door* door = nullptr;
    {
      std::lock_guard lock(mutex_);
      calls_.push_back(call);
      if (call == held_call_) door = door_;
    }
    if (door != nullptr) door->PassThrough();
  }

  std::shared_ptr<AutomationPlugin> real_;
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  std::filesystem::path captured_;
  std::string held_call_;
  test::Door* door_ = nullptr;
};

// Keeps each message as "caption: text" and drops the icon. The lock lets the test read while
// another thread shows a message.
class RecordedMessages : public MessageBoxPort {
 public:
  void ShowMessage(const std::string& text, const std::string& caption, MessageIcon) override {
    std::lock_guard lock(mutex_);
    shown_.push_back(caption + ": " + text);
  }
  std::vector<std::string> Shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> shown_;
};

// The members are built in the order they are declared: the window and the plugin need the
// desktop, and the detection, declared last, is destroyed before the objects it was given. The
// zero settling delay keeps complete runs short.
class ModeDetectionTest : public ::testing::Test {
 protected:
  ModeDetectionTest() {
    test::PaintBusyCorner(*desktop, window, kPlace.width, kPlace.height);
    detection.SetSettlingDelay(0ms);
  }

  void RunToTheEnd(WindowHandle target) {
    // A failed ASSERT in a helper leaves only the helper, so the calling test carries on with its
    // own checks.
    ASSERT_TRUE(detection.Start(plugin, target));
    ASSERT_TRUE(Eventually([&] { return !detection.Running(); }));
  }
  // What every end leaves: nothing bound, the window where it was, the button usable, and no
  // reference file left behind.
  void ExpectPutBack() {
    EXPECT_EQ(desktop->BoundWindow(), 0u);
    // Checked with ASSERT because the next lines dereference the result.
    ASSERT_TRUE(desktop->Window(window));
    EXPECT_EQ(desktop->Window(window)->rect.x, kPlace.x);
    EXPECT_EQ(desktop->Window(window)->rect.y, kPlace.y);
    EXPECT_TRUE(controls.Enabled(ModeDetectionThread::kButton));
    const std::filesystem::path file = plugin->CapturedFile();
    if (!file.empty()) {
      EXPECT_FALSE(std::filesystem::exists(file.parent_path())) << "the private folder goes with the file";
    }
  }
  // Cuts the expected reference out of the window's own pixels, stored row by row: 35 by 35,
  // starting 40 pixels in from the right and bottom edges. With a 400 by 300 window that is
  // (360,260), so the first pixel has index 260 * 400 + 360 = 104360.
  Image CornerOfTheWindow() {
    const SimWindow shown = *desktop->Window(window);
    Image corner(35, 35);
    for (int y = 0; y < 35; ++y) {
      for (int x = 0; x < 35; ++x) {
        corner.At(x, y) =
            shown.pixels[static_cast<std::size_t>((kPlace.height - 40 + y) * kPlace.width + (kPlace.width - 40 + x))];
      }
    }
    return corner;
  }

  std::shared_ptr<SimulatedDesktop> desktop = std::make_shared<SimulatedDesktop>(1920, 1080);
  WindowHandle window = desktop->AddWindow("游戏", kPlace, 0x336699);
  std::shared_ptr<LoggedAutomation> plugin = std::make_shared<LoggedAutomation>(desktop->CreateAutomation());
  ControlModel controls{"主窗口", MainWindowControls()};
  RecordedMessages messages;
  PictureModel picture;
  ModeDetectionThread detection{*desktop, controls, messages, picture};
};

// The number in the message is the position of the last mode bound, with "normal" counted as one.
// In the second case gdi and gdi2 see black, dx finds the picture, and the fourth bind gives mode
// four. In the last case all five modes after "normal" are blind and the message asks for a manual
// test.
TEST_F(ModeDetectionTest, TriesTheModesInOrderUntilOneReadsTheAreaOffTheScreen) {
  struct Case {
    std::set<std::string> blind;  // the modes that read the screen, not the window
    std::vector<std::string> binds;
    const char* message;
  };
  const std::string normal = " normal normal";
  const std::vector<Case> cases = {
      {{}, {"normal", "gdi"}, "后台图色模式支持模式二"},
      {{"gdi", "gdi2"}, {"normal", "gdi", "gdi2", "dx"}, "后台图色模式支持模式四"},
      {{"gdi", "gdi2", "dx", "dx3"}, {"normal", "gdi", "gdi2", "dx", "dx3", "dx2"}, "后台图色模式支持模式六"},
      {{"gdi", "gdi2", "dx", "dx3", "dx2"},
       {"normal", "gdi", "gdi2", "dx", "dx3", "dx2"},
       "没有找到合适的后台图色模式，请选手动测试"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    desktop->SetScreenOnlyModes(window, c.blind);
    // A new plugin gives each case an empty log. The messages pile up over the cases instead,
    // hence the count taken before the run, and the picture has to be cleared by hand.
    plugin = std::make_shared<LoggedAutomation>(desktop->CreateAutomation());
    picture.Clear();
    const std::size_t before = messages.Shown().size();
    RunToTheEnd(window);

    ASSERT_EQ(messages.Shown().size(), before + 1);
    EXPECT_EQ(messages.Shown().back(), std::string("青梭提示!: ") + c.message);
    std::vector<std::string> binds;
    for (const std::string& mode : c.binds) binds.push_back("BindWindow " + mode + normal);
    EXPECT_EQ(plugin->Calls("BindWindow"), binds);
    EXPECT_EQ(plugin->Calls("FindPicture").size(), c.binds.size() - 1) << "one search per mode tried, none after";
    // With the window at x = 1570, its column 350 falls on screen column 1920, the first one past
    // the edge. The searched strip, 350 to 400, is thus wholly off the screen, where a mode that
    // reads the screen finds black. The prefix leaves the result of the search open.
    for (const std::string& search : plugin->Calls("FindPicture"))
      EXPECT_TRUE(search.starts_with("FindPicture 350,250,400,300 测试.bmp"));
    // The reference area is captured while the window's right edge is on the screen's, then the
    // window goes 50 pixels further and finally back.
    EXPECT_EQ(plugin->Calls("MoveWindow"),
              (std::vector<std::string>{"MoveWindow 1520,200", "MoveWindow 1570,200", "MoveWindow 300,200"}));
    EXPECT_EQ(plugin->Calls("Capture"), std::vector<std::string>{"Capture 360,260,395,295"});
    EXPECT_FALSE(plugin->CapturedFile().string().empty());
    // Five blind modes are all those tried after "normal", so only that case ends without a find.
    const bool found = c.blind.size() < 5;
    ASSERT_EQ(picture.Picture().has_value(), found) << "the picture box shows the reference of a found mode only";
    if (found) {
      EXPECT_EQ(picture.Picture()->pixels, CornerOfTheWindow().pixels);
    }
    ExpectPutBack();
  }
}

TEST_F(ModeDetectionTest, WithoutAWindowSaysSoAndTouchesNothing) {
  // Zero and a number that names no window must end alike. The plugin serves both rounds, so its
  // log must still be empty of moves and binds after the second.
  for (const WindowHandle target : {WindowHandle{0}, WindowHandle{987654}}) {
    SCOPED_TRACE(target);
    const std::size_t before = messages.Shown().size();
    RunToTheEnd(target);
    ASSERT_EQ(messages.Shown().size(), before + 1);
    EXPECT_EQ(messages.Shown().back(), "青梭提示!: 请先取窗口句柄");
    EXPECT_TRUE(plugin->Calls("MoveWindow").empty());
    EXPECT_TRUE(plugin->Calls("BindWindow").empty());
    ExpectPutBack();
  }
}

// A stop ends the detection at once wherever it is, quietly: no message, no picture, and the
// window back and unbound. It may come during a wait or during a call to the window system.
TEST_F(ModeDetectionTest, AStopEndsItAtOnceAndPutsEverythingBack) {
  struct Case {
    const char* what;
    std::chrono::milliseconds settle;
    const char* stop_at;
  };
  // The first case stops at the first move with a 60 s delay, long before the held bind is
  // reached. The second has no delay and stops while the thread stands at the door. Blinding gdi
  // and gdi2 is what makes the detection get as far as dx.
  for (const Case& c : {Case{"in the first wait", 60s, "MoveWindow 1520,200"},
                        Case{"while binding a mode", 0ms, "BindWindow dx normal normal"}}) {
    SCOPED_TRACE(c.what);
    plugin = std::make_shared<LoggedAutomation>(desktop->CreateAutomation());
    test::Door door;
    plugin->HoldAt("BindWindow dx normal normal", door);
    desktop->SetScreenOnlyModes(window, {"gdi", "gdi2"});
    detection.SetSettlingDelay(c.settle);
    ASSERT_TRUE(detection.Start(plugin, window));
    EXPECT_FALSE(controls.Enabled(ModeDetectionThread::kButton));
    EXPECT_FALSE(detection.Start(plugin, window)) << "a second start is refused";
    // The call is logged before it is made, so from here the thread is at or just before the
    // chosen point.
    ASSERT_TRUE(Eventually([&] { return plugin->Made(c.stop_at); }));
    const auto asked = Clock::now();
    // The stop is asked before the door opens, so it is already set when the held bind goes
    // through. In the other order the thread could go on to search dx before the stop arrived.
    detection.RequestStop();
    door.Open();
    ASSERT_TRUE(Eventually([&] { return !detection.Running(); }));
    const auto ended = Clock::now();
    std::printf("stopped %s: ended in %.2f ms\n", c.what,
                std::chrono::duration<double, std::milli>(ended - asked).count());
    EXPECT_LT(ended - asked, 5s) << "the 60 s wait was cut short";
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_FALSE(picture.Picture());
    // Two searches, for gdi and gdi2, may come before the held dx bind; a third would mean dx was
    // searched after the stop.
    EXPECT_TRUE(plugin->Calls("FindPicture").size() <= 2u) << "the stopped mode is not searched";
    EXPECT_FALSE(plugin->Made("BindWindow dx3 normal normal"));
    ExpectPutBack();
  }
}

}  // namespace
}  // namespace qs
