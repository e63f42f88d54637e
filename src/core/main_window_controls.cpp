#include "core/main_window_controls.h"

namespace qs {

const std::vector<std::string>& MouseModeItems() {
  static const std::vector<std::string> items{"一(前台)", "二(后台)", "三(后台)", "四(后台)", "五(后台)", "六(后台)"};
  return items;
}

const std::vector<std::string>& KeyboardModeItems() {
  static const std::vector<std::string> items{"一(前台)", "二(后台)", "三(后台)"};
  return items;
}

const std::vector<std::string>& TextModeItems() {
  static const std::vector<std::string> items{"一(后台)", "二(后台)", "三(前台)"};
  return items;
}

namespace {

ControlSpec Spec(const char* name, ControlKind kind, const char* text) {
  ControlSpec spec;
  spec.name = name;
  spec.kind = kind;
  spec.text = text;
  return spec;
}
ControlSpec Edit(const char* name, const char* text = "") { return Spec(name, ControlKind::Edit, text); }
ControlSpec Button(const char* name, const char* caption) { return Spec(name, ControlKind::Button, caption); }
ControlSpec Label(const char* name, const char* caption = "") { return Spec(name, ControlKind::Label, caption); }
ControlSpec Combo(const char* name, const std::vector<std::string>& items, int selected = 0) {
  ControlSpec spec = Spec(name, ControlKind::Combo, "");
  spec.items = items;
  spec.selected = selected;
  return spec;
}
ControlSpec Check(const char* name, const char* caption) { return Spec(name, ControlKind::CheckBox, caption); }
ControlSpec Radio(const char* name, const char* caption, const char* group) {
  ControlSpec spec = Spec(name, ControlKind::Radio, caption);
  spec.group = group;
  return spec;
}

}  // namespace

const std::vector<ControlSpec>& MainWindowControls() {
  static const std::vector<ControlSpec> table{
      // binding
      Label("标签_窗口", "窗口:"),
      Label("标签_窗口句柄"),
      Button("按钮_绑定", "绑定"),
      Button("按钮_隐藏", "隐藏"),
      Button("按钮_保存", "保存"),
      Button("按钮_全部停止", "全停Shift+F10"),
      Combo("组合框_找色坐标类型", {"取窗口坐标", "取屏幕坐标"}),
      // " 脚本" page
      Button("按钮_脚本开始停止", "执行脚本(Shift+F10)"),
      Radio("单选框_循环次", "", "循环方式"),
      Edit("编辑框_循环次", "1"),
      Radio("单选框_循环秒", "", "循环方式"),
      Edit("编辑框_循环秒"),
      Radio("单选框_无限循环", "无限循环", "循环方式"),
      Button("按钮_导入脚本", "导入脚本"),
      // "脚本编辑" page
      Button("按钮_单步调试", "单步调试键(Ctrl+F6)"),
      // " 设置" page
      Check("选择框_保护盾", "启用保护盾"),
      Combo("组合框_色图模式", MouseModeItems()),
      Combo("组合框_鼠标模式", MouseModeItems()),
      Combo("组合框_键盘模式", KeyboardModeItems()),
      Combo("组合框_文本模式", TextModeItems()),
      Edit("编辑框_找色相似度", "0.8"),
      Edit("编辑框_找图相似度", "0.9"),
      Edit("编辑框_方向", "0"),
      // status line
      Label("标签_状态"),
  };
  return table;
}

}  // namespace qs
