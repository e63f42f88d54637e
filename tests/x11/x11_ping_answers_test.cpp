// Waiting until the windows that answer pings have read what was sent to them before: the
// answer is what tells that a loaded receiver has caught up with the keys typed into it.
#include <gtest/gtest.h>  // before Xlib, whose macros (None, Bool) clash with its names

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "automation/x11/x11_connection.h"
#include "automation/x11/x11_keycode_keeper.h"
#include "automation/x11/x11_receiver_ping.h"
#include "x11/x11_test_env.h"

namespace qs::testing_x11 {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A top-level window of a client of its own, which answers pings only when told to, as a
// busy client reads its events late; or a window that does not say it answers pings.
class PingClient {
 public:
  explicit PingClient(bool answers_pings) : display_(x11::OpenDisplay(TestDisplayName())) {
    Display* d = display_.get();
    ping_ = XInternAtom(d, "_NET_WM_PING", False);
    window_ = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 20, 20, 0, 0, 0);
    if (answers_pings) XSetWMProtocols(d, window_, &ping_, 1);
    XSync(d, False);
  }
  ~PingClient() {
    XDestroyWindow(display_.get(), window_);
    XSync(display_.get(), False);
  }
  Window Id() const { return window_; }

  // Reads what has come and answers the pings among it, as a client does: the message goes
  // back to the root window. Returns how many it answered.
  int AnswerPings() {
    Display* d = display_.get();
    XSync(d, False);
    int answered = 0;
    while (XPending(d) > 0) {
      XEvent event{};
      XNextEvent(d, &event);
      if (event.type != ClientMessage || static_cast<Atom>(event.xclient.data.l[0]) != ping_) continue;
      XEvent reply = event;
      reply.xclient.window = DefaultRootWindow(d);
      XSendEvent(d, DefaultRootWindow(d), False, SubstructureNotifyMask | SubstructureRedirectMask, &reply);
      ++answered;
    }
    XSync(d, False);
    return answered;
  }

 private:
  x11::DisplayPtr display_;
  Atom ping_ = 0;
  Window window_ = 0;
};

class ReceiverPingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QS_REQUIRE_DISPLAY();
    display_ = x11::OpenDisplay(TestDisplayName());
    ASSERT_NE(display_, nullptr);
  }
  Display* D() { return display_.get(); }
  x11::DisplayPtr display_;
};

bool Contains(const std::vector<Window>& windows, Window window) {
  return std::find(windows.begin(), windows.end(), window) != windows.end();
}

TEST_F(ReceiverPingTest, WaitsForALateAnswerButNotForWindowsThatDoNotAnswerPings) {
  PingClient late(true);
  PingClient silent(false);
  const std::vector<Window> pingable = x11::PingableWindows(D());
  EXPECT_TRUE(Contains(pingable, late.Id()));
  EXPECT_FALSE(Contains(pingable, silent.Id()));

  int answered = 0;
  std::thread answerer([&] {
    std::this_thread::sleep_for(milliseconds(200));
    answered = late.AnswerPings();
  });
  const Clock::time_point start = Clock::now();
  const std::vector<Window> unanswered = x11::AwaitPingAnswers(D(), milliseconds(20000));
  const Clock::duration took = Clock::now() - start;
  answerer.join();
  EXPECT_TRUE(unanswered.empty());
  EXPECT_EQ(answered, 1);
  EXPECT_GE(took, milliseconds(200)) << "returned before the answer came";
}

TEST_F(ReceiverPingTest, AWindowThatNeverAnswersIsNamedAfterTheLimitOrAStop) {
  PingClient hung(true);
  EXPECT_EQ(x11::AwaitPingAnswers(D(), milliseconds(100)), std::vector<Window>{hung.Id()});
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(x11::AwaitPingAnswers(D(), milliseconds(60000), [] { return true; }), std::vector<Window>{hung.Id()});
  EXPECT_LT(Clock::now() - start, milliseconds(30000)) << "the stop did not end the wait";
  // Answers to pings that are over do not count for a new one.
  hung.AnswerPings();
  EXPECT_EQ(x11::AwaitPingAnswers(D(), milliseconds(100)), std::vector<Window>{hung.Id()});
}

// The keeper gives a keycode back only once a receiver that is behind has answered: until
// then the receiver may still need the keycode's keysym for keys it has not read.
TEST_F(ReceiverPingTest, TheKeeperWaitsForALateReceiverBeforeGivingBack) {
  int min_code = 0;
  int max_code = 0;
  XDisplayKeycodes(D(), &min_code, &max_code);
  const auto keysym_of = [](Display* display, KeyCode code) {
    int per_code = 0;
    KeySym* keysyms = XGetKeyboardMapping(display, code, 1, &per_code);
    const KeySym first = keysyms != nullptr && per_code > 0 ? keysyms[0] : NoSymbol;
    if (keysyms != nullptr) XFree(keysyms);
    return first;
  };
  KeyCode code = 0;
  for (int c = min_code; c <= max_code && code == 0; ++c) {
    if (keysym_of(D(), static_cast<KeyCode>(c)) == NoSymbol) code = static_cast<KeyCode>(c);
  }
  ASSERT_NE(code, 0);
  const KeySym zhong = 0x1004E2D;  // 中
  KeySym pair[2] = {zhong, zhong};
  XChangeKeyboardMapping(D(), code, 2, pair, 1);
  XSync(D(), False);
  x11::AnnounceKeptKeycodes(D(), {{code, zhong, 0}});

  PingClient behind(true);
  KeySym when_answering = NoSymbol;
  std::thread receiver([&] {
    std::this_thread::sleep_for(milliseconds(300));
    x11::DisplayPtr own = x11::OpenDisplay(TestDisplayName());
    when_answering = keysym_of(own.get(), code);
    behind.AnswerPings();
  });
  const std::string entry = std::to_string(code) + ":" + std::to_string(zhong) + ":0";
  EXPECT_EQ(x11::RunKeycodeKeeper({TestDisplayName(), entry}), 0);
  receiver.join();
  EXPECT_EQ(when_answering, zhong) << "given back before the receiver had caught up";
  EXPECT_EQ(keysym_of(D(), code), static_cast<KeySym>(NoSymbol)) << "given back once it had";
}

}  // namespace
}  // namespace qs::testing_x11
