/*
 * Turns drop-down selections into the mode texts BindWindow takes, and performs the bind itself.
 * ModesFromControls looks each selected index up in a fixed list, the membership tests search
 * those same lists, and BindTarget passes the chosen texts on. The order of a list is therefore
 * the meaning of its drop-down's index, and moving an entry changes what a selection binds with.
 */
#include "binding/window_binding.h"

#include <algorithm>

#include "automation/automation_calls.h"
#include "core/control_names.h"
#include "core/number_text.h"
#include "core/text_split.h"

namespace qs {
namespace {

// An index outside the list, such as -1 or 6 in a list of six, gives item 0. The sign is tested
// before the cast because a negative int would become a huge size_t. The list must not be empty.
const std::string& TextAt(const std::vector<std::string>& texts, int index) {
  return texts[index >= 0 && static_cast<std::size_t>(index) < texts.size() ? static_cast<std::size_t>(index) : 0];
}

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace

const std::vector<std::string>& DisplayModeTexts() {
  // Item 4 is "dx3" and item 5 "dx2": the texts do not follow the digits.
  static const std::vector<std::string> texts{"normal", "gdi", "gdi2", "dx", "dx3", "dx2"};
  return texts;
}

const std::vector<std::string>& MouseModeTexts() {
  static const std::vector<std::string> texts{"normal", "windows", "windows2", "windows3", "dx", "dx2"};
  return texts;
}

const std::vector<std::string>& KeyboardModeTexts() {
  static const std::vector<std::string> texts{"normal", "windows", "dx"};
  return texts;
}

BindModes ModesFromControls(const ControlModel& controls) {
  return {TextAt(DisplayModeTexts(), controls.SelectedIndex(control::组合框_色图模式)),
          TextAt(MouseModeTexts(), controls.SelectedIndex(control::组合框_鼠标模式)),
          TextAt(KeyboardModeTexts(), controls.SelectedIndex(control::组合框_键盘模式))};
}

bool IsDisplayMode(const std::string& text) { return Contains(DisplayModeTexts(), text); }
bool TextModeNeedsForegroundInput(int text_mode) { return text_mode == 2; }

bool IsMouseMode(const std::string& text) { return Contains(MouseModeTexts(), text); }
bool IsKeyboardMode(const std::string& text) { return Contains(KeyboardModeTexts(), text); }

bool BindTarget(AutomationPlugin& plugin, WindowHandle window, const BindModes& modes, int screen_width,
                const BindWait& wait) {
  if (modes.display == "dx2") {
    // On a screen 1920 wide, a client width of 800 puts the left edge at 1920 - 800 + 50 = 1170.
    const int client_width = ReadTruncatedInt(PieceOf(ClientSizeText(plugin, window), ":", 1));
    plugin.MoveWindow(window, screen_width - client_width + 50, 0);
  }
  if (window == 0) return false;
  if (modes.mouse == "dx" || modes.mouse == "dx2" || modes.keyboard == "dx") plugin.SetWindowState(window, 1);
  wait(std::chrono::milliseconds(300));
  return plugin.BindWindow(window, modes.display, modes.mouse, modes.keyboard, 0) == 1;
}

}  // namespace qs
