/*
 * Builds the list of control descriptions from which the settings tests create their window model.
 * Small helpers fill in one ControlSpec per kind, and SettingsControls joins a fixed list with a
 * generated block for the condition rows. Names are the keys by which tests and settings code find
 * a control, so their spelling must agree with the constants and strings used there.
 */
#include "core/settings_controls.h"

#include <string>

#include "core/control_names.h"
#include "core/main_window_controls.h"

namespace qs::test {

namespace {

ControlSpec Edit(const std::string& name, const std::string& text = "") {
  ControlSpec spec;
  spec.name = name;
  spec.kind = ControlKind::Edit;
  spec.text = text;
  return spec;
}

// Selects the first item, so an untouched drop-down is saved as index 0.
ControlSpec Combo(const std::string& name, const std::vector<std::string>& items) {
  ControlSpec spec;
  spec.name = name;
  spec.kind = ControlKind::Combo;
  spec.items = items;
  spec.selected = 0;
  return spec;
}

ControlSpec Check(const std::string& name) {
  ControlSpec spec;
  spec.name = name;
  spec.kind = ControlKind::CheckBox;
  return spec;
}

ControlSpec Radio(const std::string& name) {
  ControlSpec spec;
  spec.name = name;
  spec.kind = ControlKind::Radio;
  // All radios made here share one group, which marks them as alternatives to each other.
  spec.group = "循环方式";
  return spec;
}

}  // namespace

std::vector<ControlSpec> SettingsControls() {
  // The texts are the form defaults, and DefaultSettingsText repeats many of them, such as 1000
  // and 0.9. Change both together.
  std::vector<ControlSpec> controls = {
      Combo(control::组合框_色图模式, MouseModeItems()),
      Combo(control::组合框_鼠标模式, MouseModeItems()),
      Combo(control::组合框_键盘模式, KeyboardModeItems()),
      Combo(control::组合框_文本模式, TextModeItems()),
      Radio(control::单选框_循环次),
      Edit(control::编辑框_循环次, "1"),
      Radio(control::单选框_循环秒),
      Edit(control::编辑框_循环秒),
      Radio(control::单选框_无限循环),
      Edit(control::编辑框_偏移X, "10"),
      Edit(control::编辑框_偏移Y, "10"),
      Edit(control::编辑框_找图时间间隔, "1000"),
      Edit(control::编辑框_找色时间间隔, "1000"),
      Edit(control::编辑框_条件间延时, "100"),
      Edit(control::编辑框_方向, "0"),
      Edit(control::编辑框_找图相似度, "0.9"),
      Edit(control::编辑框_找色相似度, "0.8"),
      Edit(control::编辑框_左上X),
      Edit(control::编辑框_左上Y),
      Edit(control::编辑框_右下X),
      Edit(control::编辑框_右下Y),
  };
  const std::vector<std::string> keys = {"Enter(回车)", "Esc(退出)", "Space(空格)", "Tab", "F1"};
  // Each pass adds 11 controls, so two kinds with four rows give 88. The loop variables are
  // std::string because two string literals cannot be joined with +. With 找图 and 3, for example,
  // the mouse box becomes 选择框_找图鼠标触发3.
  for (const std::string what : {"找色", "找图"}) {
    for (const std::string n : {"1", "2", "3", "4"}) {
      controls.push_back(Check("选择框_" + what + "条件" + n));
      controls.push_back(Edit("编辑框_" + what + "触发条件" + n));
      controls.push_back(Combo("组合框_" + what + "条件" + n, {"满足", "不满足"}));
      controls.push_back(Check("选择框_" + what + "鼠标触发" + n));
      controls.push_back(Combo("组合框_" + what + "鼠标触发" + n, {"左键单击", "左键双击", "右键单击"}));
      controls.push_back(Check("选择框_" + what + "键盘触发" + n));
      controls.push_back(Combo("组合框_" + what + "键盘触发" + n, keys));
      controls.push_back(Check("选择框_" + what + "执行脚本" + n));
      controls.push_back(Edit("编辑框_" + what + "脚本名" + n));
      controls.push_back(Edit("编辑框_" + what + "循环" + n, "1"));
      controls.push_back(Combo("组合框_" + what + "脚本单位" + n, {"次", "秒", "无限"}));
    }
  }
  return controls;
}

}  // namespace qs::test
