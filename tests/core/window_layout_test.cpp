// The window tables must build windows a user can read: every control inside its container,
// none covering another, and every box named for a screen reader by the label beside it.
// check_control_names: own controls - besides the program's windows, it makes up controls of its own.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/control_layout.h"
#include "core/control_names.h"
#include "core/window_tables.h"

namespace qs {
namespace {

bool Overlap(const ControlSpec& a, const ControlSpec& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Everything wrong with a window's structure and layout, one line per fault.
std::vector<std::string> LayoutFaults(const WindowSpec& window) {
  std::vector<std::string> faults;
  std::map<std::string, const ControlSpec*> earlier;
  for (const ControlSpec& spec : window.controls) {
    const std::string& name = spec.name;
    const bool placed = !HasNoPlace(spec.kind);
    if (placed && (spec.width <= 0 || spec.height <= 0)) faults.push_back(name + ": no size");
    if (!placed && (spec.width != 0 || spec.height != 0)) faults.push_back(name + ": has a size but no place");

    ControlArea area{0, 0, window.width, window.height};
    if (!spec.parent.empty()) {
      const auto parent = earlier.find(spec.parent);
      if (parent == earlier.end()) {
        faults.push_back(name + ": parent " + spec.parent + " is not an earlier control");
        continue;
      }
      if (!IsContainer(parent->second->kind)) faults.push_back(name + ": parent " + spec.parent + " holds nothing");
      const bool tabs = parent->second->kind == ControlKind::TabControl;
      if (tabs && (spec.page < 0 || spec.page >= static_cast<int>(parent->second->items.size()))) {
        faults.push_back(name + ": no page " + std::to_string(spec.page));
      }
      if (!tabs && spec.page != -1) faults.push_back(name + ": a page outside a tab control");
      area = ChildArea(*parent->second);
    } else if (spec.page != -1) {
      faults.push_back(name + ": a page outside a tab control");
    }
    if (placed && (spec.x < area.x || spec.y < area.y || spec.x + spec.width > area.x + area.width ||
                   spec.y + spec.height > area.y + area.height)) {
      faults.push_back(name + ": outside " + (spec.parent.empty() ? "the window" : spec.parent));
    }
    earlier[name] = &spec;
  }

  // Siblings shown together must not cover each other; a hidden control may share a place
  // with the one it takes turns with.
  const auto& all = window.controls;
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      const ControlSpec& a = all[i];
      const ControlSpec& b = all[j];
      if (a.parent != b.parent || a.page != b.page || !a.visible || !b.visible) continue;
      if (HasNoPlace(a.kind) || HasNoPlace(b.kind)) continue;
      if (Overlap(a, b)) faults.push_back(a.name + " and " + b.name + " overlap");
    }
  }
  return faults;
}

TEST(WindowLayout, EveryControlSitsInsideItsContainerAndNoneCoversAnother) {
  for (const WindowSpec* window : AllWindowSpecs()) {
    SCOPED_TRACE(window->id);
    EXPECT_GT(window->width, 0);
    EXPECT_GT(window->height, 0);
    for (const std::string& fault : LayoutFaults(*window)) ADD_FAILURE() << fault;
  }
}

TEST(WindowLayout, TheCheckFindsEachKindOfFault) {
  auto make = [](std::string name, ControlKind kind, std::string parent, int page, int x, int y, int w, int h) {
    ControlSpec spec;
    spec.name = std::move(name);
    spec.kind = kind;
    spec.parent = std::move(parent);
    spec.page = page;
    spec.x = x;
    spec.y = y;
    spec.width = w;
    spec.height = h;
    return spec;
  };
  WindowSpec window{"w", "", 300, 200, -1, -1, {}};
  ControlSpec tabs = make(control::选择夹1, ControlKind::TabControl, "", -1, 0, 0, 200, 200);
  tabs.items = {"a", "b"};
  ControlSpec group = make("分组框1", ControlKind::GroupBox, "", -1, 200, 0, 100, 100);
  group.text = "caption";  // keeps its top 14 pixels for the caption
  ControlSpec hidden = make("按钮_隐", ControlKind::Button, control::选择夹1, 0, 10, 10, 20, 20);
  hidden.visible = false;
  window.controls = {
      tabs,
      make("按钮_甲", ControlKind::Button, control::选择夹1, 0, 10, 10, 20, 20),
      make("按钮_乙", ControlKind::Button, control::选择夹1, 0, 25, 25, 20, 20),    // covers 按钮_甲
      make("按钮_丙", ControlKind::Button, control::选择夹1, 1, 10, 10, 20, 20),    // another page: fine
      hidden,                                                                       // hidden: fine
      make("按钮_丁", ControlKind::Button, control::选择夹1, 2, 50, 50, 20, 20),    // no such page
      make("按钮_戊", ControlKind::Button, control::选择夹1, 1, 150, 170, 20, 20),  // below the page
      make("标签_己", ControlKind::Label, "按钮_甲", -1, 0, 0, 5, 5),               // a button holds nothing
      make("标签_庚", ControlKind::Label, "分组框9", -1, 0, 0, 5, 5),               // no such parent
      make("时钟_辛", ControlKind::Timer, "", -1, 0, 0, 5, 5),                      // a timer has no place
      make("标签_壬", ControlKind::Label, "", -1, 0, 0, 0, 16),                     // no width
      group,
      make("标签_癸", ControlKind::Label, "分组框1", -1, 4, 4, 20, 16),  // on the caption
  };
  const std::vector<std::string> expected = {
      "按钮_丁: no page 2",
      "按钮_戊: outside 选择夹1",
      "标签_己: parent 按钮_甲 holds nothing",
      "标签_庚: parent 分组框9 is not an earlier control",
      "时钟_辛: has a size but no place",
      "标签_壬: no size",
      "标签_癸: outside 分组框1",
      "按钮_甲 and 按钮_乙 overlap",
  };
  EXPECT_EQ(LayoutFaults(window), expected);
}

// Boxes that have no label of their own beside them; the window names them another way.
std::map<std::string, std::set<std::string>> WithoutLabel() {
  std::set<std::string> main = {control::编辑框_循环次, control::编辑框_循环秒,  // named by the radio buttons
                                control::编辑框_坐标Y, control::组合框_按键类, control::组合框_控制2};
  for (const std::string kind : {"找色", "找图"}) {
    for (const std::string n : {"1", "2", "3", "4"}) {
      for (const std::string& purpose : std::vector<std::string>{
               "编辑框_" + kind + "触发条件", "组合框_" + kind + "条件", "组合框_" + kind + "鼠标触发",
               "组合框_" + kind + "键盘触发", "编辑框_" + kind + "脚本名", "组合框_" + kind + "脚本单位"}) {
        main.insert(purpose + n);
      }
    }
  }
  return std::map<std::string, std::set<std::string>>{
      {"主窗口", main},
      {"快捷键窗口",
       {control::编辑框_全停主热键, control::编辑框_脚本主热键, control::编辑框_找色主热键, control::编辑框_找图主热键,
        control::编辑框_脚本调试主热键, control::编辑框_高级脚本调试主热键}},
      {"高级脚本编辑器",
       {control::编辑框_坐标Y, control::组合框_按键类, control::组合框_组合键键盘, control::组合框_控制2,
        control::编辑框_脚本颜色判断, control::组合框_脚本满足, control::组合框_跳转_子脚本,
        control::编辑框_跳转_脚本名, control::编辑框_脚本颜色判断1, control::组合框_脚本满足1,
        control::组合框_跳转_子脚本1, control::编辑框_跳转_脚本名1, control::组合框_找图鼠标操作}},
      {"调试信息窗口", {control::编辑框_日志}},
  };
}

// A box's label is a visible label of the same container, on the box's row to its left or
// right above it.
TEST(WindowLayout, EveryBoxIsNamedByTheLabelBesideItOrKnowinglyNot) {
  for (const WindowSpec* window : AllWindowSpecs()) {
    SCOPED_TRACE(window->id);
    std::map<std::string, const ControlSpec*> by_name;
    for (const ControlSpec& spec : window->controls) by_name[spec.name] = &spec;
    const auto all_without = WithoutLabel();
    const auto without = all_without.contains(window->id) ? all_without.at(window->id) : std::set<std::string>{};
    for (const std::string& name : without) EXPECT_TRUE(by_name.contains(name)) << "listed but absent: " << name;

    for (const ControlSpec& box : window->controls) {
      if (box.kind != ControlKind::Edit && box.kind != ControlKind::Combo) {
        EXPECT_EQ(box.buddy, "") << box.name << " is not a box";
        continue;
      }
      if (without.contains(box.name)) {
        EXPECT_EQ(box.buddy, "") << box.name << " is listed as without a label";
        continue;
      }
      ASSERT_TRUE(by_name.contains(box.buddy)) << box.name << " names no control: '" << box.buddy << "'";
      const ControlSpec& label = *by_name.at(box.buddy);
      EXPECT_TRUE(label.kind == ControlKind::Label || label.kind == ControlKind::TransparentLabel) << box.name;
      EXPECT_TRUE(label.visible) << box.name;
      EXPECT_FALSE(label.text.empty()) << box.name;
      EXPECT_EQ(label.parent, box.parent) << box.name;
      EXPECT_EQ(label.page, box.page) << box.name;
      const bool left_on_row = label.x + label.width <= box.x && box.x - (label.x + label.width) <= 8 &&
                               label.y < box.y + box.height && box.y < label.y + label.height;
      const bool right_above = label.y + label.height <= box.y && box.y - (label.y + label.height) <= 8 &&
                               label.x < box.x + box.width && box.x < label.x + label.width;
      EXPECT_TRUE(left_on_row || right_above) << box.name << " is not beside " << label.name;
    }
  }
}

// Width of a text at the windows' 9 pt font, estimated: a CJK character, full-width sign or
// arrow is 12 px, anything else 6.5 px.
int TextWidth(const std::string& text) {
  int wide = 0;
  int narrow = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    (length >= 3 ? wide : narrow) += 1;  // three-byte UTF-8 starts at U+0800: CJK, arrows, full-width signs
    i += length;
  }
  return wide * 12 + (narrow * 13 + 1) / 2;
}

// Captions fit on one line: the text, plus a button's margins or a check box's indicator.
TEST(WindowLayout, CaptionsFitTheirControls) {
  for (const WindowSpec* window : AllWindowSpecs()) {
    for (const ControlSpec& spec : window->controls) {
      if (spec.multi_line || spec.text.empty()) continue;
      int room = 0;
      switch (spec.kind) {
        case ControlKind::Label:
        case ControlKind::TransparentLabel:
          if (spec.height < 16) continue;  // the separator lines between conditions
          room = spec.width;
          break;
        case ControlKind::Button:
          room = spec.width - 8;
          break;
        case ControlKind::CheckBox:
        case ControlKind::Radio:
          room = spec.width - 18;
          break;
        default:
          continue;
      }
      EXPECT_GE(spec.height, 16) << window->id << "/" << spec.name;
      EXPECT_LE(TextWidth(spec.text), room) << window->id << "/" << spec.name << " \"" << spec.text << "\"";
    }
  }
}

TEST(WindowLayout, TheWidthEstimateCountsCharactersNotBytes) {
  EXPECT_EQ(TextWidth("绑定"), 24);
  EXPECT_EQ(TextWidth("F12"), 20);
  EXPECT_EQ(TextWidth("键盘↑↓"), 48);
  EXPECT_EQ(TextWidth("全停Shift+F10"), 24 + 59);
}

}  // namespace
}  // namespace qs
