/*
 * Turns a control's name into the matching operation on one script list. Handle is the way in for
 * user actions, and the editor kind decides which names it accepts. The advanced kind also
 * subscribes to the list, so its text box follows the selection even when the change did not come
 * through Handle. A failed insert leaves a focus request behind for the window to collect.
 */
#include "app/program/step_editor_actions.h"

#include "core/control_names.h"
#include "script/step_editor.h"

namespace qs {

StepEditorActions::StepEditorActions(EditorKind kind, ControlModel& controls, ScriptList& list,
                                     MessageBoxPort& messages)
    : kind_(kind), controls_(controls), list_(list), messages_(messages) {
  // The quick editor stops here, leaving selection_listener_ at -1, which the destructor reads as
  // nothing to unsubscribe.
  if (kind_ != EditorKind::Advanced) return;
  // 修改 writes the box's text over the selected row: a box left showing another row would
  // overwrite this one with that row's line.
  selection_listener_ = list_.Subscribe([this](const ScriptListChange& change) {
    if (change.kind == ScriptListChange::ScrollTarget) return;
    // With row 2 selected, a new text in row 5 leaves the box alone; one in row 2 reloads it.
    // Other kinds of change, scroll targets aside, reload it whatever their row.
    if (change.kind == ScriptListChange::RowText && change.row != list_.SelectedRow()) return;
    ShowSelectedLine(controls_, list_);
  });
}

StepEditorActions::~StepEditorActions() {
  if (selection_listener_ >= 0) list_.Unsubscribe(selection_listener_);
}

// True means the name was recognised, not that the operation succeeded: a refused insert returns
// true as well. Names reserved for the other editor kind fall through to false.
bool StepEditorActions::Handle(const std::string& control) {
  const bool advanced = kind_ == EditorKind::Advanced;
  if (control == qs::control::按钮_插入) {
    Insert(InsertWhere::After);
  } else if (control == qs::control::按钮_向后插入) {
    Insert(InsertWhere::Before);
  } else if (control == qs::control::按钮_清空选项) {
    ClearEditorFields(controls_, kind_);
  } else if (control == qs::control::按钮_删除单行脚本) {
    DeleteSelectedLine(list_);
  } else if (control == qs::control::按钮_清除脚本) {
    list_.Clear();
  } else if (control == qs::control::组合框_控制) {
    RefillControlChoices(controls_);
  } else if (control == qs::control::组合框_键盘操作 && !advanced) {
    QuickKeyChosen(controls_);
  } else if (advanced && (control == qs::control::按钮_上移脚本 || control == qs::control::按钮_下移脚本)) {
    MoveSelectedLine(list_, control == qs::control::按钮_上移脚本 ? -1 : 1);
  } else if (advanced && control == qs::control::组合框_跳转_子脚本) {
    ColourActionChosen(controls_);
  } else if (advanced && control == qs::control::组合框_跳转_子脚本1) {
    PictureActionChosen(controls_);
  } else if (advanced && control == qs::control::按钮1) {
    ModifySelectedLine(list_, controls_.Text(qs::control::编辑框_脚本内容));
  } else if (advanced && control == qs::control::超级列表框_脚本编辑) {
    ShowSelectedLine(controls_, list_);  // a click on the row already selected shows its line again
  } else {
    return false;
  }
  return true;
}

void StepEditorActions::Insert(InsertWhere where) {
  const StepBuild build = PressInsert(controls_, list_, kind_, where);
  // Success leaves focus_ as it was, so a request not yet taken survives it; a later failure
  // replaces it.
  if (!build.Failed()) return;
  messages_.ShowMessage(build.message, kCaption, MessageIcon::None);
  focus_ = build.focus;
}

}  // namespace qs
