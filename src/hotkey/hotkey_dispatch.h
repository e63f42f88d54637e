#pragma once

#include <functional>
#include <map>

#include "hotkey/hotkey_registration.h"
#include "hotkey/hotkey_settings.h"

namespace qs {

// What each hotkey command does, given by the program: stop-all, the script's start/stop, the
// two monitors' start/stop, the main editor's single step and the advanced editor's single
// step. The advanced one is the GUI's: it acts only while the advanced editor window exists
// and does nothing otherwise. A command without a handler does nothing.
using HotkeyHandlers = std::map<HotkeyCommand, std::function<void()>>;

// Runs the handlers of pressed hotkeys on the GUI thread: the program takes the presses from
// the registry (HotkeyRegistry::TakePresses) and hands each id to HotkeyEvent. It reads the ids
// of `hotkeys`, which must outlive it, at each press, so registering anew needs nothing here.
class HotkeyDispatcher {
 public:
  HotkeyDispatcher(const ProgramHotkeys& hotkeys, HotkeyHandlers handlers);

  // Runs the handler of the command registered under `id`. False when the id is none of the
  // six (a hotkey of another user of the registry, or one released since it was pressed).
  bool HotkeyEvent(int id) const;

 private:
  const ProgramHotkeys& hotkeys_;
  HotkeyHandlers handlers_;
};

}  // namespace qs
