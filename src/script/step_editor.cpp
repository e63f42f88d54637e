/*
 * Builds script lines from the filled groups of an editor's fields and applies them, or an edit of
 * one row, to a script list. The two build functions touch no list: they gather lines in a
 * StepBuild, in a fixed order. That build then goes to InsertBuiltLines with a position from
 * InsertPosition. Inserting and deleting end with a renumbering, while swapping two texts needs
 * none, since the numbers stay with their rows.
 */
#include "script/step_editor.h"

#include "core/control_names.h"
#include "script/line_builders.h"

namespace qs {
namespace {

// The chosen combo text is compared with these, so they must stay identical to the combo items; a
// differing text would skip its argument check.
constexpr char kJump[] = "跳转到";
constexpr char kSubScript[] = "执行子脚本";
constexpr char kPictureMouse[] = "鼠标操作";
constexpr const auto& kColourAction = control::组合框_跳转_子脚本;
constexpr const auto& kPictureAction = control::组合框_跳转_子脚本1;

// The checks shared by the colour check and the find-picture step: an action is chosen, and
// a jump or a sub-script has its argument. Returns the message, or "" when the fields pass.
std::string CheckAction(const std::string& action, const std::string& argument) {
  // The first failure gives the message. The mouse action passes with an empty argument, because
  // PictureArgument builds its argument from other fields.
  if (action.empty()) return "请填选择需要执行的操作!";
  if (action == kJump && argument.empty()) return "请输入跳转至脚本行!";
  if (action == kSubScript && argument.empty()) return "请填写需要执行的脚本名!";
  return {};
}

bool Contains(const std::string& text, char c) { return text.find(c) != std::string::npos; }

std::string CheckColour(const AdvancedEditorFields& f) {
  if (!Contains(f.point_colour, ',') || !Contains(f.point_colour, '|')) return "坐标颜色格式错误!";
  return CheckAction(f.colour_action, f.colour_argument);
}

std::string PictureArgument(const AdvancedEditorFields& f) {
  if (f.picture_action == kPictureMouse) return BuildPictureMouseArgument(f.picture_mouse, f.offset_x, f.offset_y);
  if (f.picture_action == kJump) return f.picture_argument + "行";  // the runner reads 12行 as line 12
  return f.picture_argument;
}

}  // namespace

StepBuild BuildQuickSteps(const QuickEditorFields& f) {
  StepBuild build;
  auto& lines = build.lines;
  if (!f.x.empty() && !f.y.empty()) lines.push_back(BuildMoveLine(f.x, f.y));
  if (!f.mouse.empty()) lines.push_back(BuildMouseLine(f.mouse));
  if (!f.delay.empty()) lines.push_back(BuildDelayLine(f.delay));
  if (!f.key.empty()) lines.push_back(BuildKeyboardLine(f.key, f.key_action));
  if (!f.text.empty()) lines.push_back(BuildTextLine(f.text));
  if (!f.control.empty() && !f.choice.empty()) lines.push_back(BuildControlLine(f.control, f.choice));
  return build;
}

StepBuild BuildAdvancedSteps(const AdvancedEditorFields& f) {
  StepBuild build;
  auto& lines = build.lines;
  // The tick alone keeps the move line out, even when the colour point is empty and no check line
  // is built either.
  if (!f.x.empty() && !f.y.empty() && !f.colour_check) lines.push_back(BuildMoveLine(f.x, f.y));
  if (!f.mouse.empty()) lines.push_back(BuildMouseLine(f.mouse));
  if (!f.modifier.empty() && !f.combination_key.empty()) {
    lines.push_back(BuildCombinationLine(f.modifier, f.combination_key));
  }
  if (!f.key.empty()) lines.push_back(BuildKeyboardLine(f.key, f.key_action));
  if (!f.text.empty()) lines.push_back(BuildTextLine(f.text));
  if (!f.delay.empty()) lines.push_back(BuildDelayLine(f.delay));
  if (!f.control.empty() && !f.choice.empty()) lines.push_back(BuildControlLine(f.control, f.choice));
  if (!f.sub_script.empty()) lines.push_back(BuildSubScriptLine(f.sub_script, f.count));
  if (f.activate) lines.push_back(BuildActivateLine(f.sub_script));
  if (!f.point_colour.empty() && f.colour_check) {
    build.message = CheckColour(f);
    // CheckColour returns "" on success, so Failed() reads its result directly. Returning here
    // also leaves the find-picture group unchecked and unbuilt.
    if (build.Failed()) {
      build.focus = kColourAction;
      return build;
    }
    lines.push_back(BuildColourCheckLine(f.point_colour, f.colour_outcome, f.colour_action, f.colour_argument));
  }
  if (f.find_picture) {
    build.message = CheckAction(f.picture_action, f.picture_argument);
    if (build.Failed()) {
      build.focus = kPictureAction;
      return build;
    }
    lines.push_back(BuildFindPictureLine(f.pictures, f.region, f.similarity, f.picture_outcome, f.picture_action,
                                         PictureArgument(f)));
  }
  return build;
}

int InsertPosition(const ScriptList& list, InsertWhere where) {
  // With row 2 selected, After gives 3 and Before gives 2. Without a selection the row count is
  // the index just past the last row.
  const int selected = list.SelectedRow();
  if (selected < 0) return list.RowCount();
  return where == InsertWhere::After ? selected + 1 : selected;
}

void InsertBuiltLines(ScriptList& list, int position, const StepBuild& build) {
  // Raising the position for each line keeps the build order; a fixed position would reverse the
  // lines.
  for (const std::string& line : build.lines) list.InsertLine(position++, line);
  list.Renumber();
}

void DeleteSelectedLine(ScriptList& list) {
  const int row = list.SelectedRow();
  if (row < 0) return;
  list.RemoveRow(row);
  // The row count has already dropped here: after deleting index 4 of 5 rows, 4 < 4 fails and the
  // selection is cleared.
  list.Select(row < list.RowCount() ? row : -1);
  list.Renumber();
}

void MoveSelectedLine(ScriptList& list, int step) {
  const int row = list.SelectedRow();
  const int other = row + step;
  // The test on row is needed beside those on other: with nothing selected and step +1, -1 + 1
  // gives 0, which can be a valid row.
  if (row < 0 || other < 0 || other >= list.RowCount()) return;
  list.SwapLineTexts(row, other);
  list.Select(other);
}

void ModifySelectedLine(ScriptList& list, const std::string& text) { list.SetLineText(list.SelectedRow(), text); }

void CopyToRunList(const ScriptList& edited, ScriptList& run) { run.SetLines(edited.LineTexts()); }

}  // namespace qs
