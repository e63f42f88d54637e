#include "app/gui/gui_hotkeys.h"

#include "app/gui/hotkey_notifier.h"

namespace qs {

GuiHotkeys::GuiHotkeys(PlatformServices& platform, ControlModel& main_controls,
                       std::function<void(const std::string&)> set_script_text, HotkeyHandlers handlers,
                       QObject* parent)
    : QObject(parent),
      registry_(platform.CreateHotkeys()),
      hotkeys_(std::make_unique<ProgramHotkeys>(*registry_, main_controls, std::move(set_script_text))),
      dispatcher_(std::make_unique<HotkeyDispatcher>(*hotkeys_, std::move(handlers))),
      notifier_(std::make_unique<HotkeyNotifier>(*registry_)) {
  // Queued: a handler may open a message box or close windows, which must not happen inside
  // the notifier's own slot.
  connect(
      notifier_.get(), &HotkeyNotifier::pressed, this, [this](int id) { dispatcher_->HotkeyEvent(id); },
      Qt::QueuedConnection);
}

GuiHotkeys::~GuiHotkeys() {
  notifier_.reset();  // no press is taken from a registry that is going
  ReleaseAll();
}

void GuiHotkeys::Register(const std::filesystem::path& config) {
  hotkeys_->RegisterHotkeys(config);
  notifier_->Drain();  // presses read off the connection while registering
}

void GuiHotkeys::ReleaseAll() {
  hotkeys_->ReleaseAll();
  if (notifier_) notifier_->Drain();
}

}  // namespace qs
