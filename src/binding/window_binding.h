#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "automation/automation_plugin.h"
#include "core/control_model.h"

namespace qs {

// The texts the automation object's BindWindow takes, by the item index of the mode drop-downs.
const std::vector<std::string>& DisplayModeTexts();   // 组合框_色图模式
const std::vector<std::string>& MouseModeTexts();     // 组合框_鼠标模式
const std::vector<std::string>& KeyboardModeTexts();  // 组合框_键盘模式

struct BindModes {
  std::string display = "normal";
  std::string mouse = "normal";
  std::string keyboard = "normal";
};

// The three mode drop-downs of the main window mapped to their texts (item 0 when none is selected).
BindModes ModesFromControls(const ControlModel& controls);

// Whether a text is one of the mode texts of its kind.
bool IsDisplayMode(const std::string& text);
bool IsMouseMode(const std::string& text);
bool IsKeyboardMode(const std::string& text);

// Text mode 三 (index 2) activates the window and types with real key presses, so the mouse and
// the keyboard must be in their first foreground modes ("normal") too: a click or a key sent in
// the background would not land where the typed text goes.
bool TextModeNeedsForegroundInput(int text_mode);

using BindWait = std::function<void(std::chrono::milliseconds)>;

// Binds the automation object to `window` as the bind button does, in this order: with the
// "dx2" display mode the window is first moved so that its right edge ends 50 pixels past the
// screen's; with a "dx"/"dx2" mouse mode or the "dx" keyboard mode the window is activated;
// then 300 ms pass and BindWindow is called. False when `window` is 0 (nothing done) or
// BindWindow refused the window.
bool BindTarget(AutomationPlugin& plugin, WindowHandle window, const BindModes& modes, int screen_width,
                const BindWait& wait);

}  // namespace qs
