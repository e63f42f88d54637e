#pragma once

#include <string>
#include <utility>

#include "core/control_model.h"
#include "runner/message_box.h"
#include "script/script_list.h"
#include "script/step_editor_controls.h"

namespace qs {

// The buttons and drop-downs of one step editor (the main window's quick editor or the
// advanced editor window) over that window's controls and its own list. The windows hand
// every user action of the editor's window to Handle.
class StepEditorActions {
 public:
  static constexpr char kCaption[] = "青梭提示";

  // The advanced editor's 编辑框_脚本内容 follows its list's selected row from then on, whoever
  // moves it (a click, a single step on its thread, insert, delete, moves, an import).
  StepEditorActions(EditorKind kind, ControlModel& controls, ScriptList& list, MessageBoxPort& messages);
  ~StepEditorActions();
  StepEditorActions(const StepEditorActions&) = delete;
  StepEditorActions& operator=(const StepEditorActions&) = delete;

  // Carries out the editor operation of `control` and returns true, or returns false when
  // the control is none of the editor's. After a failed check of an insert the message has
  // been shown (and answered) and TakeFocusRequest names the control to focus, once.
  bool Handle(const std::string& control);
  std::string TakeFocusRequest() { return std::exchange(focus_, {}); }

 private:
  void Insert(InsertWhere where);

  EditorKind kind_;
  ControlModel& controls_;
  ScriptList& list_;
  MessageBoxPort& messages_;
  std::string focus_;
  int selection_listener_ = -1;
};

}  // namespace qs
