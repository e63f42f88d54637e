#pragma once

#include <QObject>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "automation/platform_services.h"
#include "core/control_model.h"
#include "hotkey/hotkey_dispatch.h"
#include "hotkey/hotkey_registration.h"

namespace qs {

class HotkeyNotifier;

// The program's global hotkeys in the GUI: a registry of their own on the desktop, the six
// program hotkeys registered in it, and their presses dispatched on the GUI thread to the
// handlers the program gives.
class GuiHotkeys : public QObject {
  Q_OBJECT
 public:
  GuiHotkeys(PlatformServices& platform, ControlModel& main_controls,
             std::function<void(const std::string&)> set_script_text, HotkeyHandlers handlers,
             QObject* parent = nullptr);
  ~GuiHotkeys() override;

  // Reads the hotkeys from config.ini, sets the captions and registers them anew.
  void Register(const std::filesystem::path& config);
  void ReleaseAll();
  const ProgramHotkeys& Hotkeys() const { return *hotkeys_; }

  // A hotkey of a tool, held while the tool is open: `id` below ProgramHotkeys::kFirstId, its
  // presses run `handler` on the GUI thread. False when the desktop refused it.
  bool RegisterToolHotkey(int id, int modifiers, int vk, std::function<void()> handler);
  void UnregisterToolHotkey(int id);

 private:
  std::unique_ptr<HotkeyRegistry> registry_;
  std::unique_ptr<ProgramHotkeys> hotkeys_;
  std::unique_ptr<HotkeyDispatcher> dispatcher_;
  std::unique_ptr<HotkeyNotifier> notifier_;
  std::map<int, std::function<void()>> tool_hotkeys_;
};

}  // namespace qs
