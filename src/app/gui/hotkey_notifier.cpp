/*
 * Waits for hotkey presses with a socket notifier or a timer, both of which end in Drain.
 */
#include "app/gui/hotkey_notifier.h"

namespace qs {
namespace {

constexpr int kPollMilliseconds = 20;

}  // namespace

HotkeyNotifier::HotkeyNotifier(HotkeyRegistry& registry, QObject* parent) : QObject(parent), registry_(registry) {
  const int descriptor = registry_.Descriptor();
  // A negative descriptor can't be watched; the timer then looks for presses every 20 ms.
  if (descriptor >= 0) {
    socket_ = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    connect(socket_.get(), &QSocketNotifier::activated, this, &HotkeyNotifier::Drain);
  } else {
    connect(&poll_, &QTimer::timeout, this, &HotkeyNotifier::Drain);
    poll_.start(kPollMilliseconds);
  }
}

void HotkeyNotifier::Drain() {
  for (const int id : registry_.TakePresses()) emit pressed(id);
}

}  // namespace qs
