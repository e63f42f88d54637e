/*
 * Records presses and releases in two sets under one mutex, so that whatever is left can later be
 * handed to the plugin as key-up and button-up calls.
 */
#include "runner/held_inputs.h"

namespace qs {

void HeldInputs::KeyDown(int code) {
  std::lock_guard lock(mutex_);
  keys_.insert(code);
}

void HeldInputs::KeyUp(int code) {
  std::lock_guard lock(mutex_);
  keys_.erase(code);
}

void HeldInputs::ButtonDown(Button button) {
  std::lock_guard lock(mutex_);
  buttons_.insert(button);
}

void HeldInputs::ButtonUp(Button button) {
  std::lock_guard lock(mutex_);
  buttons_.erase(button);
}

bool HeldInputs::Empty() const {
  std::lock_guard lock(mutex_);
  return keys_.empty() && buttons_.empty();
}

void HeldInputs::ReleaseAll(AutomationPlugin& plugin) {
  std::set<int> keys;
  std::set<Button> buttons;
  {
    // Swapping the sets out empties the record and lets the plugin calls run unlocked; a second
    // call finds nothing to release.
    std::lock_guard lock(mutex_);
    keys.swap(keys_);
    buttons.swap(buttons_);
  }
  for (int code : keys) plugin.KeyUp(code);
  if (buttons.count(Button::Left)) plugin.LeftUp();
  if (buttons.count(Button::Right)) plugin.RightUp();
}

}  // namespace qs
