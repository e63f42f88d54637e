#include "binding/input_hint.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "binding/window_binding.h"
#include "core/control_items.h"

namespace qs {
namespace {

// A mode as the command line names it and as the main window's drop-down shows it ("dx/五"),
// so that users of either find it.
std::string ModeName(const std::string& text, const std::vector<std::string>& texts,
                     const std::vector<std::string>& items) {
  const auto found = std::find(texts.begin(), texts.end(), text);
  const auto index = static_cast<std::size_t>(found - texts.begin());
  if (found == texts.end() || index >= items.size()) return text;
  return std::string(text).append("/").append(items[index].substr(0, items[index].find('(')));
}

std::string MouseName(const std::string& text) { return ModeName(text, MouseModeTexts(), MouseModeItems()); }
std::string KeyboardName(const std::string& text) { return ModeName(text, KeyboardModeTexts(), KeyboardModeItems()); }
std::string TextModeName(int mode) { return ModeName(std::to_string(mode), {"0", "1", "2"}, TextModeItems()); }

bool HasPropertyStarting(const WindowClues& clues, const std::string& prefix) {
  return std::any_of(clues.properties.begin(), clues.properties.end(),
                     [&](const std::string& name) { return name.rfind(prefix, 0) == 0; });
}

bool SendsMouseEvents(const std::string& mouse) {
  return mouse == "windows" || mouse == "windows2" || mouse == "windows3";
}

// "a、b和c"
std::string JoinList(const std::vector<std::string>& items) {
  std::string joined;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) joined += i + 1 == items.size() ? "和" : "、";
    joined += items[i];
  }
  return joined;
}

std::string ClicksItem(const BindModes& modes) {
  std::string item = "鼠标点击(鼠标模式 ";
  item += MouseName(modes.mouse);
  item += ")";
  return item;
}

std::vector<std::string> KeysAndTextItems(const LostInput& lost, const BindModes& modes) {
  std::vector<std::string> items;
  if (lost.keys) {
    std::string item = "按键(键盘模式 ";
    item += KeyboardName(modes.keyboard);
    item += ")";
    items.push_back(item);
  }
  if (lost.text) items.push_back(std::string("文本(文本模式").append(TextModeName(0)).append(")"));
  return items;
}

// Why each kind of input is lost, in the toolkit's own terms.
std::string Reasons(Toolkit toolkit, const LostInput& lost, const BindModes& modes) {
  std::vector<std::string> parts;
  switch (toolkit) {
    case Toolkit::kGtk: {
      std::vector<std::string> items;
      if (lost.clicks) items.push_back(ClicksItem(modes));
      for (std::string& item : KeysAndTextItems(lost, modes)) items.push_back(std::move(item));
      parts.push_back("它不理会发给窗口的事件," + JoinList(items) + "都会丢失");
      break;
    }
    case Toolkit::kXterm:
      if (lost.clicks) {
        parts.push_back("鼠标模式 windows2 把点击发给顶层窗口,终端收不到," + ClicksItem(modes) + "会丢失");
      }
      if (lost.keys || lost.text) {
        parts.push_back("它丢弃发给窗口的按键(除非以 allowSendEvents 启动)," + JoinList(KeysAndTextItems(lost, modes)) +
                        "会丢失");
      }
      break;
    case Toolkit::kTk:
      if (lost.clicks) parts.push_back("它的按钮不响应发给窗口的点击," + ClicksItem(modes) + "会丢失");
      if (lost.keys || lost.text) {
        parts.push_back("它只在有焦点时才收发给窗口的按键,没有焦点时" + JoinList(KeysAndTextItems(lost, modes)) +
                        "会丢失");
      }
      break;
    case Toolkit::kOther:
      break;
  }
  std::string joined;
  for (const std::string& part : parts) {
    if (!joined.empty()) joined += ";";
    joined += part;
  }
  return joined;
}

std::string Remedies(const LostInput& lost) {
  std::vector<std::string> remedies;
  // Appended piece by piece: GCC 12's -Wrestrict misfires on a literal + a returned string.
  if (lost.clicks)
    remedies.push_back(std::string("鼠标模式 ").append(MouseName("dx")).append(" 或 ").append(MouseName("dx2")));
  if (lost.keys) remedies.push_back(std::string("键盘模式 ").append(KeyboardName("dx")));
  if (lost.text) remedies.push_back(std::string("文本模式").append(TextModeName(1)));
  std::string joined;
  for (const std::string& remedy : remedies) {
    if (!joined.empty()) joined += "、";
    joined += remedy;
  }
  return joined;
}

}  // namespace

Toolkit RecogniseToolkit(const WindowClues& clues) {
  // GTK marks its top-level windows with properties of its own (_GTK_THEME_VARIANT,
  // _GTK_FRAME_EXTENTS, ...), whatever class the program gives them.
  if (HasPropertyStarting(clues, "_GTK_")) return Toolkit::kGtk;
  if (clues.class_name == "XTerm" || clues.class_name == "UXTerm") return Toolkit::kXterm;
  // A Tk window's class is the application's name ("Tk" for Python's tkinter, "Wish" for the
  // shell); the interpreter's registration tells it apart whatever its name.
  if (clues.tk_interpreter || clues.class_name == "Tk" || clues.class_name == "Wish") return Toolkit::kTk;
  return Toolkit::kOther;
}

const char* ToolkitName(Toolkit toolkit) {
  switch (toolkit) {
    case Toolkit::kGtk:
      return "GTK";
    case Toolkit::kXterm:
      return "xterm";
    case Toolkit::kTk:
      return "Tk";
    case Toolkit::kOther:
      break;
  }
  return "";
}

LostInput InputLostBy(Toolkit toolkit, const BindModes& modes, int text_mode) {
  const bool event_keys = modes.keyboard == "windows";
  const bool event_text = text_mode == 0;
  switch (toolkit) {
    case Toolkit::kGtk:
    case Toolkit::kTk:
      return {SendsMouseEvents(modes.mouse), event_keys, event_text};
    case Toolkit::kXterm:
      // xterm takes clicks sent to its terminal, but windows2 sends them to the shell window
      // around it.
      return {modes.mouse == "windows2", event_keys, event_text};
    case Toolkit::kOther:
      break;
  }
  return {};
}

std::string InputHint(Toolkit toolkit, const BindModes& modes, int text_mode) {
  const LostInput lost = InputLostBy(toolkit, modes, text_mode);
  if (!lost.Any()) return {};
  std::string hint = "输入提示:目标窗口是 ";
  hint += ToolkitName(toolkit);
  hint += " 程序,";
  hint += Reasons(toolkit, lost, modes);
  hint += ";请选用";
  hint += Remedies(lost);
  hint += "(或前台模式)";
  return hint;
}

}  // namespace qs
