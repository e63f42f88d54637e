#pragma once

#include <mutex>
#include <set>

#include "automation/automation_plugin.h"

namespace qs {

// Keys and mouse buttons a run pressed and has not released yet, so that stopping the run
// can release them: a script stopped after "键盘:Ctrl|按住" must not leave Ctrl down.
class HeldInputs {
 public:
  enum class Button { Left, Right };

  void KeyDown(int code);
  void KeyUp(int code);
  void ButtonDown(Button button);
  void ButtonUp(Button button);
  bool Empty() const;

  // Releases everything still held through `plugin` and forgets it.
  void ReleaseAll(AutomationPlugin& plugin);

 private:
  mutable std::mutex mutex_;
  std::set<int> keys_;
  std::set<Button> buttons_;
};

}  // namespace qs
