/*
 * Holds the fixed texts of the drop-downs and list columns, each built once on first use and
 * returned by reference. Code elsewhere works with the selected index, so the order of a list
 * matters as much as its texts.
 */
#include "core/control_items.h"

namespace qs {

using Items = std::vector<std::string>;

// Six items, matching the six entries of both MouseModeTexts and DisplayModeTexts index by index.
const Items& MouseModeItems() {
  static const Items items{"一(前台)", "二(后台)", "三(后台)", "四(后台)", "五(后台)", "六(后台)"};
  return items;
}

const Items& KeyboardModeItems() {
  static const Items items{"一(前台)", "二(后台)", "三(后台)"};
  return items;
}

// Index 2 is the mode TextModeNeedsForegroundInput tests for.
const Items& TextModeItems() {
  static const Items items{"一(后台)", "二(后台)", "三(前台)"};
  return items;
}

const Items& CoordinateTypeItems() {
  static const Items items{"取窗口坐标", "取屏幕坐标"};
  return items;
}

const Items& MouseActionItems() {
  static const Items items{"左键单击", "左键按下", "左键双击", "左键弹起", "右键单击", "右键按下", "右键弹起"};
  return items;
}

// Indexes differ from MouseActionItems: "左键双击" is 1 here and 2 there, "右键单击" 2 here and 4 there.
const Items& TriggerMouseItems() {
  static const Items items{"左键单击", "左键双击", "右键单击"};
  return items;
}

const Items& KeyActionItems() {
  static const Items items{"按下", "按住", "松开"};
  return items;
}

const Items& CombinationModifierItems() {
  static const Items items{"Ctrl", "Alt", "Shift"};
  return items;
}

const Items& QuickControlItems() {
  static const Items items{"", "报警"};
  return items;
}

const Items& AdvancedControlItems() {
  static const Items items{"", "找色", "找图", "报警"};
  return items;
}

const Items& ConditionItems() {
  static const Items items{"满足", "不满足"};
  return items;
}

const Items& RunUnitItems() {
  static const Items items{"次", "秒", "无限"};
  return items;
}

const Items& ColourCheckActionItems() {
  static const Items items{"跳转到", "执行子脚本"};
  return items;
}

const Items& PictureOutcomeItems() {
  static const Items items{"找到", "没找到"};
  return items;
}

const Items& PictureActionItems() {
  static const Items items{"跳转到", "执行子脚本", "鼠标操作"};
  return items;
}

// Not interchangeable with CombinationModifierItems, where Ctrl is 0, Alt 1 and Shift 2.
const Items& HotkeyModifierItems() {
  static const Items items{"无", "Ctrl", "Shift", "Alt"};
  return items;
}

// Steps of 0.05, so index 2 is 0.9 and the last, index 10, is 0.5.
const Items& SimilarityItems() {
  static const Items items{"1.0", "0.95", "0.9", "0.85", "0.8", "0.75", "0.7", "0.65", "0.6", "0.55", "0.5"};
  return items;
}

const Items& ScriptListColumns() {
  static const Items items{"行号", "脚本"};
  return items;
}

}  // namespace qs
