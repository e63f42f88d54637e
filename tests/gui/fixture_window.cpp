// check_control_names: own controls - the windows and names here are made up for the test.

#include "gui/fixture_window.h"

#include "core/control_names.h"

namespace qs::test {
namespace {

// Fills the fields that the rows share. Anything else, such as group, buddy, items or visible, is
// set on the returned copy before it is pushed, since the list stores a copy. A page is passed
// only for children of the tab control.
ControlSpec Row(const char* name, ControlKind kind, const char* text, int x, int y, int width, int height,
                const char* parent = "", int page = -1) {
  ControlSpec spec;
  spec.name = name;
  spec.kind = kind;
  spec.text = text;
  spec.x = x;
  spec.y = y;
  spec.width = width;
  spec.height = height;
  spec.parent = parent;
  spec.page = page;
  return spec;
}

// The tests depend on these values: typing 0 behind the delay "100" must give "1000", and one Down
// key must move the mode from index 0 to 1. Change a row together with the tests and the expected
// names that use it.
WindowSpec Build() {
  WindowSpec window;
  window.id = "测试窗口";
  window.title = "青梭测试";
  window.width = 400;
  window.height = 320;
  window.x = 10;
  window.y = 20;
  auto& rows = window.controls;

  // A radio button listed before its group box.
  ControlSpec times = Row(control::单选框_循环次, ControlKind::Radio, "循环次", 5, 20, 80, 20, "分组框1");
  times.group = "循环";
  times.checked = true;
  rows.push_back(times);
  rows.push_back(Row("分组框1", ControlKind::GroupBox, "循环方式", 10, 10, 180, 60));
  ControlSpec seconds = Row(control::单选框_循环秒, ControlKind::Radio, "循环秒", 5, 5, 80, 20, control::选择夹1, 1);
  // Same group as the ticked button in the group box, but under another parent. Qt's own
  // auto-exclusive buttons only exclude siblings, so the group name has to link these two.
  seconds.group = "循环";
  rows.push_back(seconds);
  ControlSpec green = Row("单选框_绿色", ControlKind::Radio, "绿色背景", 200, 10, 90, 20);
  green.group = "背景";
  // Ticked at the same time as the first button of the other group, which is only possible while
  // the two groups are kept apart.
  green.checked = true;
  rows.push_back(green);

  rows.push_back(Row("标签_延时", ControlKind::Label, "延时(ms)", 10, 80, 60, 20));
  ControlSpec delay = Row(control::编辑框_延时, ControlKind::Edit, "100", 80, 80, 60, 20);
  // The box is read out by this label's text, "延时(ms)", and not by its content "100".
  delay.buddy = "标签_延时";
  rows.push_back(delay);
  rows.push_back(Row("编辑框_脚本名", ControlKind::Edit, "", 150, 80, 80, 20));
  rows.push_back(Row(control::编辑框2, ControlKind::Edit, "ceshi!", 240, 80, 80, 20));
  ControlSpec log = Row(control::编辑框_日志, ControlKind::Edit, "", 10, 240, 300, 60);
  log.multi_line = true;
  rows.push_back(log);

  rows.push_back(Row("标签_模式", ControlKind::Label, "鼠标模式", 10, 105, 60, 20));
  ControlSpec mode = Row("组合框_模式", ControlKind::Combo, "", 80, 105, 100, 20);
  mode.items = {"正常", "后台", "前台"};
  mode.selected = 0;
  mode.buddy = "标签_模式";
  rows.push_back(mode);

  rows.push_back(Row(control::选择框_保护盾, ControlKind::CheckBox, "启用保护盾", 200, 105, 100, 20));
  rows.push_back(Row("按钮_开始", ControlKind::Button, "开始", 310, 105, 80, 24));
  ControlSpec hidden = Row(control::按钮_隐藏, ControlKind::Button, "隐藏", 310, 135, 80, 24);
  hidden.visible = false;
  rows.push_back(hidden);

  ControlSpec tabs = Row(control::选择夹1, ControlKind::TabControl, "", 10, 130, 290, 100);
  // The blanks around the captions are deliberate: the expected names of the two pages keep them
  // unchanged.
  tabs.items = {" 脚本", "  设置 "};
  tabs.selected = 0;
  rows.push_back(tabs);
  ControlSpec list = Row(control::超级列表框_脚本, ControlKind::ListView, "", 0, 0, 280, 70, control::选择夹1, 0);
  list.items = {"行", "脚本"};
  rows.push_back(list);

  rows.push_back(Row("外形框1", ControlKind::Shape, "", 310, 170, 80, 60));
  rows.push_back(Row(control::图片框_测试, ControlKind::PictureBox, "", 2, 2, 40, 40, "外形框1"));
  // Listed before its board, so a window builder cannot count on finding the parent already made
  // when it reaches a row.
  rows.push_back(Row("透明标签1", ControlKind::TransparentLabel, "左上", 1, 1, 30, 14, control::画板1));
  rows.push_back(Row(control::画板1, ControlKind::DrawingBoard, "", 320, 240, 70, 60));
  rows.push_back(Row(control::画板2, ControlKind::DrawingBoard, "", 10, 20, 40, 30, control::画板1));
  rows.push_back(Row("超文本浏览框_新闻", ControlKind::Browser, "<b>新闻</b>", 200, 30, 100, 40));
  rows.push_back(Row("气球提示框_提示", ControlKind::BalloonTip, "", 0, 0, 0, 0));
  rows.push_back(Row(control::通用对话框1, ControlKind::FileDialog, "*.txt", 0, 0, 0, 0));
  // Period 0, so the timer stays still until a test gives it another text.
  rows.push_back(Row(control::时钟1, ControlKind::Timer, "0", 0, 0, 0, 0));
  rows.push_back(Row(control::标签_状态, ControlKind::Label, "  就绪", 0, 304, 400, 16));
  return window;
}

}  // namespace

// Built on the first call and kept until the program ends, so references to it stay valid and all
// callers share one unchanging spec.
const WindowSpec& FixtureWindowSpec() {
  static const WindowSpec spec = Build();
  return spec;
}

// Covers a selection of the controls and the two tab pages. A caption is its own name, but an edit
// box's text is content: 编辑框2 holds "ceshi!" and is still read as 编辑框2. Without a buddy label the
// part after the underscore is used, so 图片框_测试 gives "测试".
const std::vector<ExpectedName>& FixtureAccessibleNames() {
  static const std::vector<ExpectedName> names = {
      {control::单选框_循环次, "循环次"},
      {"分组框1", "循环方式"},
      {control::单选框_循环秒, "循环秒"},
      {"标签_延时", "延时(ms)"},
      {control::编辑框_延时, "延时(ms)"},    // its buddy label
      {"编辑框_脚本名", "脚本名"},           // no buddy: the name without its prefix
      {control::编辑框2, control::编辑框2},  // nothing after a prefix: the whole name
      {"组合框_模式", "鼠标模式"},
      {control::选择框_保护盾, "启用保护盾"},
      {"按钮_开始", "开始"},
      {"透明标签1", "左上"},
      {control::标签_状态, "  就绪"},
      {control::超级列表框_脚本, "脚本"},
      {control::图片框_测试, "测试"},
      {control::画板1, control::画板1},
      {"选择夹1_页0", " 脚本"},
      {"选择夹1_页1", "  设置 "},
      {"超文本浏览框_新闻", "新闻"},
      {control::编辑框_日志, "日志"},
  };
  return names;
}

}  // namespace qs::test
