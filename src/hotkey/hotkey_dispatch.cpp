/*
 * Turns a pressed hotkey's id into its command through ProgramHotkeys, then runs the handler
 * stored for that command on the calling thread.
 */
#include "hotkey/hotkey_dispatch.h"

namespace qs {

HotkeyDispatcher::HotkeyDispatcher(const ProgramHotkeys& hotkeys, HotkeyHandlers handlers)
    : hotkeys_(hotkeys), handlers_(std::move(handlers)) {}

bool HotkeyDispatcher::HotkeyEvent(int id) const {
  const std::optional<HotkeyCommand> command = hotkeys_.CommandOf(id);
  if (!command) return false;
  const auto handler = handlers_.find(*command);
  if (handler != handlers_.end() && handler->second) handler->second();
  return true;
}

}  // namespace qs
