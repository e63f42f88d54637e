#pragma once

#include <string>

#include "automation/platform_services.h"
#include "binding/window_binding.h"

namespace qs {

// Toolkits that treat input sent as events to a window (the background mouse and keyboard
// modes, text mode 0) otherwise than the real keyboard and mouse. Programs of other toolkits
// take such input like real input.
enum class Toolkit { kOther, kGtk, kXterm, kTk };

Toolkit RecogniseToolkit(const WindowClues& clues);
const char* ToolkitName(Toolkit toolkit);  // "GTK", "xterm", "Tk"; "" for kOther

// What a program of `toolkit` never receives in these modes (`text_mode` is the item of
// 组合框_文本模式: 0 sends the text as events to the window).
struct LostInput {
  bool clicks = false;
  bool keys = false;
  bool text = false;
  bool Any() const { return clicks || keys || text; }
  bool operator==(const LostInput&) const = default;
};
LostInput InputLostBy(Toolkit toolkit, const BindModes& modes, int text_mode);

// The one line that tells the user, at bind time, what will not arrive and which modes work
// instead; it starts with "输入提示:". Empty when everything arrives.
std::string InputHint(Toolkit toolkit, const BindModes& modes, int text_mode);

}  // namespace qs
