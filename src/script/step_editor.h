#pragma once

#include <string>
#include <vector>

#include "script/script_list.h"

namespace qs {

// The step editors turn the fields of one press of an insert button into script lines: every
// filled group gives one line, in the editor's build order. A combo's field is the text of its
// chosen item ("" for no choice, as is the empty first item of the control-word combos).

// The quick editor of the main window's "脚本编辑" page.
struct QuickEditorFields {
  std::string x, y;             // 编辑框_坐标X, 编辑框_坐标Y
  std::string mouse;            // 组合框_鼠标操作
  std::string delay;            // 编辑框_延时
  std::string key, key_action;  // 组合框_键盘操作, 组合框_按键类
  std::string text;             // 编辑框_发送文本
  std::string control, choice;  // 组合框_控制, 组合框_控制2
};

// The advanced editor window: every kind of line.
struct AdvancedEditorFields {
  std::string x, y;
  std::string mouse;
  std::string modifier, combination_key;  // 组合框_组合功能键, 组合框_组合键键盘
  std::string key, key_action;
  std::string text;
  std::string delay;
  std::string control, choice;
  std::string sub_script, count;  // 编辑框_执行子脚本, 编辑框_脚本次
  bool activate = false;          // 选择框_激活窗口

  bool colour_check = false;  // 选择框_脚本颜色判断; also keeps the move line out
  std::string point_colour;   // 编辑框_脚本颜色判断: "x,y|RRGGBB"
  std::string colour_outcome, colour_action, colour_argument;

  bool find_picture = false;  // 选择框_脚本找图
  std::string pictures, region, similarity;
  std::string picture_outcome, picture_action, picture_argument;
  std::string picture_mouse, offset_x, offset_y;  // used when the action is the mouse item
};

// The lines of one press. A failed check ends the build at its group: `lines` holds what the
// groups before it built, `message` says what is wrong and `focus` names the action combo
// that gets the focus. Both are empty when every filled group was built.
struct StepBuild {
  std::vector<std::string> lines;
  std::string message;
  std::string focus;

  bool Failed() const { return !message.empty(); }
};

StepBuild BuildQuickSteps(const QuickEditorFields& fields);
StepBuild BuildAdvancedSteps(const AdvancedEditorFields& fields);

// Where a press puts its lines: after the selected row ("插入") or at it ("向前插入"); both
// append when no row is selected.
enum class InsertWhere { After, Before };
int InsertPosition(const ScriptList& list, InsertWhere where);

// Inserts the built lines together at `position`, in build order, and renumbers the list. The
// list is renumbered after a failed check too: the lines built before it stay, and a row
// without its number would read as a gap in the script.
void InsertBuiltLines(ScriptList& list, int position, const StepBuild& build);

// "删除": removes the selected row, selects the same index again (the row that followed) and
// renumbers. Without a selection nothing changes.
void DeleteSelectedLine(ScriptList& list);
// "移动脚本↑" (step -1) and "移动脚本↓" (step +1): swaps the line texts of the selected row and
// its neighbour and selects the neighbour; the numbers stay. Nothing happens at either end or
// without a selection.
void MoveSelectedLine(ScriptList& list, int step);
// "修改": the selected row's line text becomes `text`; nothing without a selection.
void ModifySelectedLine(ScriptList& list, const std::string& text);

// "把脚本导入脚本区": the run list takes the edited lines in order, numbered 1, 2, 3 ... whatever
// numbers the edited rows show.
void CopyToRunList(const ScriptList& edited, ScriptList& run);

}  // namespace qs
