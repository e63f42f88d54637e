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
        if (auto tool = tool_keys_.find(id); tool != tool_keys_.end()) {
          const auto handler = tool->second;  // it may give its key back
          handler();
        }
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

void GuiHotkeys::ReleaseAll() {
  hotkeys_->ReleaseAll();
  for (const auto& [id, handler] : tool_keys_) registry_->Unregister(id);
  tool_keys_.clear();
  if (notifier_) notifier_->Drain();
}

bool GuiHotkeys::RegisterToolKey(int id, int modifiers, int vk, std::function<void()> handler) {
  if (id >= ProgramHotkeys::kFirstId || tool_keys_.contains(id)) return false;
  const bool registered = registry_->Register(id, modifiers, vk);
  if (registered) tool_keys_[id] = std::move(handler);
  notifier_->Drain();
  return registered;
}

void GuiHotkeys::UnregisterToolKey(int id) {
  if (tool_keys_.erase(id) == 0) return;
  registry_->Unregister(id);
  notifier_->Drain();
}

}  // namespace qs
