#include "app/program/program_monitors.h"

#include "hotkey/hotkey_settings.h"
#include "watch/picture_watch.h"

namespace qs {
namespace {

std::function<std::string()> FallbackText(HotkeyCommand command) {
  return [text = HotkeyDisplayText(HotkeyRowOf(command).fallback)] { return text; };
}

}  // namespace

ProgramMonitors::ProgramMonitors(RunnerEnvironment& env)
    : colour_(
          MakeColourWatch(env, [this](const std::string& colour, long long value) { ColourShownNow(colour, value); })),
      picture_(MakePictureWatch(env)) {
  SetHotkeyTexts(FallbackText(HotkeyCommand::FindColour), FallbackText(HotkeyCommand::FindPicture));
}

ProgramMonitors::~ProgramMonitors() { Shutdown(); }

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
