// Which toolkits lose input sent as events to the window, in which modes, and the one line
// that says so at bind time.
#include "binding/input_hint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qs::test {
namespace {

TEST(InputHintTest, ToolkitsAreRecognisedByTheirClues) {
  struct Case {
    const char* what;
    WindowClues clues;
    Toolkit expected;
  };
  const std::vector<Case> cases = {
      {"GTK by its own property, whatever its class",
       {"-c", "-c", {"WM_NAME", "_GTK_THEME_VARIANT"}, false},
       Toolkit::kGtk},
      {"GTK by another _GTK_ property", {"gedit", "Gedit", {"_GTK_FRAME_EXTENTS"}, false}, Toolkit::kGtk},
      {"a property merely holding GTK in its name", {"app", "App", {"GTK_THING", "_NET_GTK_"}, false}, Toolkit::kOther},
      {"xterm", {"xterm", "XTerm", {"WM_CLASS"}, false}, Toolkit::kXterm},
      {"uxterm", {"uxterm", "UXTerm", {}, false}, Toolkit::kXterm},
      {"a class that only contains XTerm", {"myxterm", "MyXTerm", {}, false}, Toolkit::kOther},
      {"Tk by its interpreter, named after its script", {"tk1.tcl", "Tk1.tcl", {}, true}, Toolkit::kTk},
      {"Python's tkinter", {"tk", "Tk", {}, false}, Toolkit::kTk},
      {"the Tk shell", {"wish", "Wish", {}, false}, Toolkit::kTk},
      {"a Qt program", {"target", "Target", {"_NET_WM_PID", "_NET_WM_NAME"}, false}, Toolkit::kOther},
      {"a window with no clues (gone)", {}, Toolkit::kOther},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RecogniseToolkit(c.clues), c.expected);
  }
}

// One row per toolkit and mode combination: what is lost, and the whole line.
TEST(InputHintTest, EachToolkitAndModeCombinationGivesItsLossesAndLine) {
  struct Case {
    Toolkit toolkit;
    BindModes modes;  // display, mouse, keyboard
    int text_mode;
    LostInput lost;
    std::string line;
  };
  const std::string dx = ";请选用鼠标模式 dx/五 或 dx2/六、键盘模式 dx/三、文本模式1/二(或前台模式)";
  const std::vector<Case> cases = {
      // GTK loses everything sent as events.
      {Toolkit::kGtk,
       {"gdi", "windows", "windows"},
       0,
       {true, true, true},
       "输入提示:目标窗口是 GTK 程序,它不理会发给窗口的事件,鼠标点击(鼠标模式 windows/二)、按键(键盘模式 "
       "windows/二)和文本(文本模式0/一)都会丢失" +
           dx},
      {Toolkit::kGtk,
       {"dx", "windows3", "dx"},
       1,
       {true, false, false},
       "输入提示:目标窗口是 GTK 程序,它不理会发给窗口的事件,鼠标点击(鼠标模式 windows3/四)都会丢失;请选用鼠标模式 "
       "dx/五 或 dx2/六(或前台模式)"},
      {Toolkit::kGtk,
       {"normal", "dx2", "windows"},
       2,
       {false, true, false},
       "输入提示:目标窗口是 GTK 程序,它不理会发给窗口的事件,按键(键盘模式 windows/二)都会丢失;请选用键盘模式 "
       "dx/三(或前台模式)"},
      {Toolkit::kGtk, {"normal", "normal", "normal"}, 1, {}, ""},
      {Toolkit::kGtk, {"gdi2", "dx", "dx"}, 2, {}, ""},
      // xterm takes clicks on its terminal, but not through the top-level window, and no keys.
      {Toolkit::kXterm, {"gdi", "windows", "dx"}, 1, {}, ""},
      {Toolkit::kXterm, {"gdi", "windows3", "normal"}, 2, {}, ""},
      {Toolkit::kXterm,
       {"gdi", "windows2", "windows"},
       0,
       {true, true, true},
       "输入提示:目标窗口是 xterm 程序,鼠标模式 windows2 把点击发给顶层窗口,终端收不到,鼠标点击(鼠标模式 "
       "windows2/三)会丢失;它丢弃发给窗口的按键(除非以 allowSendEvents 启动),按键(键盘模式 "
       "windows/二)和文本(文本模式0/一)"
       "会丢失" +
           dx},
      {Toolkit::kXterm,
       {"normal", "windows", "normal"},
       0,
       {false, false, true},
       "输入提示:目标窗口是 xterm 程序,它丢弃发给窗口的按键(除非以 allowSendEvents 启动),文本(文本模式0/一)会丢失;"
       "请选用文本模式1/二(或前台模式)"},
      // Tk: buttons ignore clicks sent as events; keys arrive only while it has the focus.
      {Toolkit::kTk,
       {"gdi", "windows2", "windows"},
       1,
       {true, true, false},
       "输入提示:目标窗口是 Tk 程序,它的按钮不响应发给窗口的点击,鼠标点击(鼠标模式 windows2/三)会丢失;"
       "它只在有焦点时才收发给窗口的按键,没有焦点时按键(键盘模式 windows/二)会丢失;请选用鼠标模式 dx/五 或 "
       "dx2/六、键盘模式 "
       "dx/三(或前台模式)"},
      {Toolkit::kTk, {"dx2", "dx", "dx"}, 1, {}, ""},
      // Other toolkits take input sent as events.
      {Toolkit::kOther, {"gdi", "windows", "windows"}, 0, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ToolkitName(c.toolkit)) + " " + c.modes.mouse + "/" + c.modes.keyboard + "/" +
                 std::to_string(c.text_mode));
    EXPECT_EQ(InputLostBy(c.toolkit, c.modes, c.text_mode), c.lost);
    const std::string line = InputHint(c.toolkit, c.modes, c.text_mode);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    if (!line.empty()) {
      EXPECT_NE(line.find(ToolkitName(c.toolkit)), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace qs::test
