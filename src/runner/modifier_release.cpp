/*
 * Polls the modifier keys every 10 ms until the requested ones are up, a stop arrives or one
 * second has passed.
 */
#include "runner/modifier_release.h"

#include <chrono>

#include "core/run_flag.h"

namespace qs {
namespace {

constexpr auto kReleaseLimit = std::chrono::seconds(1);
constexpr auto kPoll = std::chrono::milliseconds(10);

}  // namespace

bool WaitForModifiersUp(PlatformServices& platform, RunLog& log, const std::stop_token& stop, int modifiers) {
  if (modifiers == kHotkeyNoModifier) return !stop.stop_requested();
  const auto deadline = std::chrono::steady_clock::now() + kReleaseLimit;
  // Masking ignores modifiers outside the hotkey, and testing before sleeping lets keys already up
  // return at once.
  while ((platform.ModifierKeysDown() & modifiers) != 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      log.LogLine("快捷键的修饰键1秒内没有松开,照常开始");
      return true;
    }
    if (!SleepUnlessStopped(kPoll, stop)) return false;
  }
  return true;
}

}  // namespace qs
