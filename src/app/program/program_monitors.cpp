/*
 * Runs the colour and the picture monitor over one runner environment and keeps the condition rows
 * in step with their tick boxes. A control change reaches the subscription made in the
 * constructor, which refreshes the rows only when the changed name belongs to a condition's tick.
 * Colours come in through a callback and go on to whichever listener is set at that moment.
 */
#include "app/program/program_monitors.h"

#include <set>
#include <string>

#include "core/control_names.h"
#include "hotkey/hotkey_settings.h"
#include "watch/condition_rows.h"
#include "watch/picture_monitor.h"

namespace qs {
namespace {

bool IsConditionTick(const std::string& name) {
  // Asked on every change of any control: the names are built once.
  static const std::set<std::string> ticks = [] {
    std::set<std::string> names;
    for (const control::MonitorPage monitor : control::kMonitorPages) {
      for (int n = 1; n <= control::kConditionCount; ++n) {
        names.insert(control::ConditionControl(monitor, control::ConditionPart::kTick, n));
      }
    }
    return names;
  }();
  return ticks.contains(name);
}

// Works the text out once and captures it by value, so the returned function gives the same answer
// at each call.
std::function<std::string()> FallbackText(HotkeyCommand command) {
  return [text = HotkeyDisplayText(HotkeyRowOf(command).fallback)] { return text; };
}

}  // namespace

ProgramMonitors::ProgramMonitors(RunnerEnvironment& env)
    : colour_(MakeColourMonitor(env,
                                [this](const std::string& colour, long long value) { ColourShownNow(colour, value); })),
      picture_(MakePictureMonitor(env)),
      controls_(env.controls) {
  SetHotkeyTexts(FallbackText(HotkeyCommand::ColourMonitor), FallbackText(HotkeyCommand::PictureMonitor));
  ticks_listener_ = controls_.Subscribe([this](const std::string& name) {
    if (IsConditionTick(name)) RefreshConditionRows(controls_);
  });
  // The subscription hears only later changes, so ticks already set need this first refresh.
  RefreshConditionRows(controls_);
}

ProgramMonitors::~ProgramMonitors() {
  // The listener captures this, so it has to go before the object does.
  controls_.Unsubscribe(ticks_listener_);
  Shutdown();
}

void ProgramMonitors::SetHotkeyTexts(std::function<std::string()> colour, std::function<std::string()> picture) {
  colour_->SetHotkeyText(std::move(colour));
  picture_->SetHotkeyText(std::move(picture));
}

void ProgramMonitors::OnColourShown(ColourShown listener) {
  std::lock_guard lock(listener_mutex_);
  colour_shown_ = std::move(listener);
}

void ProgramMonitors::ColourShownNow(const std::string& colour, long long value) {
  ColourShown listener;
  {
    // Copies under the lock and calls outside it: a listener may then call OnColourShown without
    // deadlocking, though one just replaced can still get a last call.
    std::lock_guard lock(listener_mutex_);
    listener = colour_shown_;
  }
  if (listener) listener(colour, value);
}

void ProgramMonitors::Shutdown() {
  colour_->Shutdown();
  picture_->Shutdown();
}

}  // namespace qs
