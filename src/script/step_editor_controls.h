#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/control_model.h"
#include "script/step_editor.h"

namespace qs {

// The step editors over their windows' control models: the main window's quick editor and
// the advanced editor window use the same control names for the fields they share.
enum class EditorKind { Quick, Advanced };

QuickEditorFields ReadQuickFields(const ControlModel& controls);
AdvancedEditorFields ReadAdvancedFields(const ControlModel& controls);

// One press of "插入" / "向前插入": builds the filled groups into the list at the insert
// position; a complete build renumbers the list and clears the fields. The returned build
// names a failed check (message and focus), which leaves the fields as they were.
StepBuild PressInsert(ControlModel& controls, ScriptList& list, EditorKind kind, InsertWhere where);

// "清空选项": the step fields empty and every combo without a choice; the advanced editor also
// empties its colour-check, jump-name and sub-script fields, unticks its three check boxes and
// hides the colour check's "行" label and browse button.
void ClearEditorFields(ControlModel& controls, EditorKind kind);

// The choices of 组合框_控制2 for a control word: the alarm counts for "报警", "恢复" and
// "暂停" for "找色" and "找图", none otherwise.
const std::vector<std::string>& ControlChoiceItems(std::string_view word);
// 组合框_控制 changed: refills 组合框_控制2 ("1次" chosen for the alarm, nothing otherwise).
void RefillControlChoices(ControlModel& controls);
// The quick editor's 组合框_键盘操作 changed: a chosen key sets 组合框_按键类 to "按下".
void QuickKeyChosen(ControlModel& controls);
// The advanced editor's 组合框_跳转_子脚本 changed: the "行" after the argument shows for a jump,
// the browse button for a sub-script. A chosen action with no outcome chosen takes the first
// outcome ("满足"), so that the line never carries an empty outcome.
void ColourActionChosen(ControlModel& controls);
// The advanced editor's 组合框_跳转_子脚本1 changed: the "行" shows for a jump, the browse button
// for a sub-script, and the mouse action's frame (action and offsets) for the mouse item, which
// needs no name: its name box is greyed out. The outcome then defaults to "找到" and the mouse
// action to "左键单击" where nothing is chosen.
void PictureActionChosen(ControlModel& controls);
// The advanced editor opens: what is shown follows the actions chosen.
void PrepareAdvancedEditor(ControlModel& controls);
// The advanced editor's list chose a row: 编辑框_脚本内容 shows its line text.
void ShowSelectedLine(ControlModel& controls, const ScriptList& list);

}  // namespace qs
