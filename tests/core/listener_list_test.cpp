/*
 * Checks that ListenerList can drop a listener without leaving a call to it running or still to
 * come. One test holds a callback open on a second thread while a third removes it, and the other
 * removes a listener from inside its own call.
 */
#include "core/listener_list.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace qs {
namespace {

using namespace std::chrono_literals;

TEST(ListenerListTest, RemoveWaitsForACallInProgressOnAnotherThread) {
  ListenerList<int> listeners;
  // Once entered is set, the listener is known to be running, and it stays there until release is
  // set, so Remove meets a call in progress.
  std::promise<void> entered;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> call_finished{false};
  const int id = listeners.Add([&](int) {
    entered.set_value();
    released.wait();
    call_finished = true;
  });
  std::thread notifier([&] { listeners.Notify(1); });
  entered.get_future().wait();

  std::atomic<bool> remove_returned{false};
  std::thread remover([&] {
    listeners.Remove(id);
    remove_returned = true;
  });
  // Gives Remove time to return too early, if it were not waiting.
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(remove_returned) << "Remove returned while the listener was still running";
  release.set_value();
  remover.join();
  notifier.join();
  EXPECT_TRUE(call_finished);
}

TEST(ListenerListTest, NoCallAfterRemoveAndAListenerMayRemoveItself) {
  ListenerList<int> listeners;
  int calls = 0;
  int id = 0;
  // The callback captures id by reference because Add returns it after the callback is built. The
  // assignment is complete before the first Notify.
  id = listeners.Add([&](int) {
    ++calls;
    listeners.Remove(id);  // from inside its own call: must not deadlock
  });
  int other_calls = 0;
  const int other = listeners.Add([&](int) { ++other_calls; });
  listeners.Notify(1);
  listeners.Notify(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(other_calls, 2);
  listeners.Remove(other);
  listeners.Remove(other);  // twice, or an unknown id: nothing happens
  listeners.Notify(3);
  EXPECT_EQ(other_calls, 2);
}

}  // namespace
}  // namespace qs
