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
      notifier_.get(), &HotkeyNotifier::pressed, this,
      [this](int id) {
        if (dispatcher_->HotkeyEvent(id)) return;
        if (auto tool = tool_hotkeys_.find(id); tool != tool_hotkeys_.end()) tool->second();
      },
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

bool GuiHotkeys::RegisterToolHotkey(int id, int modifiers, int vk, std::function<void()> handler) {
  if (id >= ProgramHotkeys::kFirstId || tool_hotkeys_.count(id) != 0) return false;
  const bool registered = registry_->Register(id, modifiers, vk);
  notifier_->Drain();
  if (registered) tool_hotkeys_[id] = std::move(handler);
  return registered;
}

void GuiHotkeys::UnregisterToolHotkey(int id) {
  if (tool_hotkeys_.erase(id) == 0) return;
  registry_->Unregister(id);
  if (notifier_) notifier_->Drain();
}

void GuiHotkeys::ReleaseAll() {
  while (!tool_hotkeys_.empty()) UnregisterToolHotkey(tool_hotkeys_.begin()->first);
  hotkeys_->ReleaseAll();
  if (notifier_) notifier_->Drain();
}

}  // namespace qs
