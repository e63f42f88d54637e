/*
 * Connects the editor windows' controls with the step builders. A press of an insert button copies
 * the controls into a fields struct, builds lines from it, puts them into the list and clears the
 * controls if the build was complete. The handlers for a changed combo keep the dependent controls
 * in step. They work from the choices the model holds at that moment and not from what changed, so
 * PrepareAdvancedEditor can call two of them when the window opens or its fields were cleared.
 */
#include "script/step_editor_controls.h"

#include "core/control_names.h"

namespace qs {
namespace {

constexpr char kJump[] = "跳转到";
constexpr char kSubScript[] = "执行子脚本";
constexpr char kMouse[] = "鼠标操作";

// The text of a combo's chosen item; "" when nothing is chosen.
std::string Choice(const ControlModel& controls, const std::string& name) {
  const ControlState state = controls.State(name);
  // The sign is tested before the cast, since -1 as size_t would be a huge number. The upper bound
  // covers an index left over from a longer item list.
  if (state.selected < 0 || static_cast<std::size_t>(state.selected) >= state.items.size()) return {};
  return state.items[static_cast<std::size_t>(state.selected)];
}

void ChooseFirstIfNone(ControlModel& controls, const std::string& combo) {
  // An existing choice stays, so changing the action does not undo an outcome picked earlier.
  if (controls.SelectedIndex(combo) < 0) controls.SetSelectedIndex(combo, 0);
}

const std::vector<std::string>& QuickTexts() {
  static const std::vector<std::string> names{control::编辑框_坐标X, control::编辑框_坐标Y, control::编辑框_延时,
                                              control::编辑框_发送文本};
  return names;
}

const std::vector<std::string>& QuickCombos() {
  static const std::vector<std::string> names{control::组合框_鼠标操作, control::组合框_键盘操作,
                                              control::组合框_按键类, control::组合框_控制, control::组合框_控制2};
  return names;
}

// The picture names, region, similarity and offsets keep what they hold: they are settings
// more than steps, and their defaults are what most find-picture steps use.
const std::vector<std::string>& AdvancedTexts() {
  static const std::vector<std::string> names{control::编辑框_脚本颜色判断, control::编辑框_跳转_脚本名,
                                              control::编辑框_跳转_脚本名1, control::编辑框_执行子脚本,
                                              control::编辑框_脚本次};
  return names;
}

const std::vector<std::string>& AdvancedCombos() {
  static const std::vector<std::string> names{control::组合框_组合功能键,  control::组合框_组合键键盘,
                                              control::组合框_脚本满足,    control::组合框_跳转_子脚本,
                                              control::组合框_脚本满足1,   control::组合框_跳转_子脚本1,
                                              control::组合框_找图鼠标操作};
  return names;
}

}  // namespace

QuickEditorFields ReadQuickFields(const ControlModel& c) {
  QuickEditorFields f;
  f.x = c.Text(control::编辑框_坐标X);
  f.y = c.Text(control::编辑框_坐标Y);
  f.mouse = Choice(c, control::组合框_鼠标操作);
  f.delay = c.Text(control::编辑框_延时);
  f.key = Choice(c, control::组合框_键盘操作);
  f.key_action = Choice(c, control::组合框_按键类);
  f.text = c.Text(control::编辑框_发送文本);
  f.control = Choice(c, control::组合框_控制);
  f.choice = Choice(c, control::组合框_控制2);
  return f;
}

AdvancedEditorFields ReadAdvancedFields(const ControlModel& c) {
  AdvancedEditorFields f;
  f.x = c.Text(control::编辑框_坐标X);
  f.y = c.Text(control::编辑框_坐标Y);
  f.mouse = Choice(c, control::组合框_鼠标操作);
  f.modifier = Choice(c, control::组合框_组合功能键);
  f.combination_key = Choice(c, control::组合框_组合键键盘);
  f.key = Choice(c, control::组合框_键盘操作);
  f.key_action = Choice(c, control::组合框_按键类);
  f.text = c.Text(control::编辑框_发送文本);
  f.delay = c.Text(control::编辑框_延时);
  f.control = Choice(c, control::组合框_控制);
  f.choice = Choice(c, control::组合框_控制2);
  f.sub_script = c.Text(control::编辑框_执行子脚本);
  f.count = c.Text(control::编辑框_脚本次);
  f.activate = c.Checked(control::选择框_激活窗口);
  f.colour_check = c.Checked(control::选择框_脚本颜色判断);
  f.point_colour = c.Text(control::编辑框_脚本颜色判断);
  f.colour_outcome = Choice(c, control::组合框_脚本满足);
  f.colour_action = Choice(c, control::组合框_跳转_子脚本);
  f.colour_argument = c.Text(control::编辑框_跳转_脚本名);
  f.find_picture = c.Checked(control::选择框_脚本找图);
  // The controls ending in 1 are the find-picture counterparts of the colour-check controls.
  // Mixing up such a pair would still compile and would put picture names into the colour check.
  f.pictures = c.Text(control::编辑框_脚本颜色判断1);
  f.region = c.Text(control::编辑框_找图范围);
  f.similarity = c.Text(control::编辑框_相识度);
  f.picture_outcome = Choice(c, control::组合框_脚本满足1);
  f.picture_action = Choice(c, control::组合框_跳转_子脚本1);
  f.picture_argument = c.Text(control::编辑框_跳转_脚本名1);
  f.picture_mouse = Choice(c, control::组合框_找图鼠标操作);
  f.offset_x = c.Text(control::编辑框_偏移X);
  f.offset_y = c.Text(control::编辑框_偏移Y);
  return f;
}

StepBuild PressInsert(ControlModel& controls, ScriptList& list, EditorKind kind, InsertWhere where) {
  const StepBuild build = kind == EditorKind::Quick ? BuildQuickSteps(ReadQuickFields(controls))
                                                    : BuildAdvancedSteps(ReadAdvancedFields(controls));
  // The position is worked out before anything is inserted. The insert runs for a failed build
  // too, whose lines may be empty or hold the groups before the failure.
  InsertBuiltLines(list, InsertPosition(list, where), build);
  if (!build.Failed()) ClearEditorFields(controls, kind);
  return build;
}

void ClearEditorFields(ControlModel& controls, EditorKind kind) {
  for (const std::string& name : QuickTexts()) controls.SetText(name, "");
  for (const std::string& name : QuickCombos()) controls.SetSelectedIndex(name, -1);
  // The choices depend on the control word, which has just lost its selection, so the list must
  // not keep the items of the old word.
  controls.SetItems(control::组合框_控制2, {});
  if (kind == EditorKind::Quick) return;
  for (const std::string& name : AdvancedTexts()) controls.SetText(name, "");
  for (const std::string& name : AdvancedCombos()) controls.SetSelectedIndex(name, -1);
  for (const char* name : {control::选择框_脚本颜色判断, control::选择框_激活窗口, control::选择框_脚本找图})
    controls.SetChecked(name, false);
  // Has to follow the loops above, because it derives what is shown from the combos' choices. With
  // an empty action it also leaves the outcome combos without a choice instead of filling them
  // again.
  PrepareAdvancedEditor(controls);  // no action chosen: no "行", browse button or mouse frame
}

// Returns references to function statics, so the result stays valid after the call. An unknown or
// empty word gives the empty list.
const std::vector<std::string>& ControlChoiceItems(std::string_view word) {
  static const std::vector<std::string> alarm{"1次", "2次", "5次", "10次", "20次", "50次", "100次", "无限次"};
  static const std::vector<std::string> pause{"恢复", "暂停"};
  static const std::vector<std::string> none;
  if (word == "报警") return alarm;
  if (word == "找色" || word == "找图") return pause;
  return none;
}

void RefillControlChoices(ControlModel& controls) {
  const std::string word = Choice(controls, control::组合框_控制);
  // The old choice goes before the items change: "10次" is index 3, which would point past the end
  // of the two pause items.
  controls.SetSelectedIndex(control::组合框_控制2, -1);
  controls.SetItems(control::组合框_控制2, ControlChoiceItems(word));
  if (word == "报警") controls.SetSelectedIndex(control::组合框_控制2, 0);
}

void QuickKeyChosen(ControlModel& controls) {
  // An empty first item counts as no key and leaves the key action as it was.
  if (!Choice(controls, control::组合框_键盘操作).empty()) controls.SetSelectedIndex(control::组合框_按键类, 0);
}

void ColourActionChosen(ControlModel& controls) {
  const std::string action = Choice(controls, control::组合框_跳转_子脚本);
  // With no action chosen both comparisons fail, so label and button are both hidden.
  controls.SetVisible(control::标签39, action == kJump);
  controls.SetVisible(control::按钮_浏览, action == kSubScript);
  if (!action.empty()) ChooseFirstIfNone(controls, control::组合框_脚本满足);
}

void PictureActionChosen(ControlModel& controls) {
  const std::string action = Choice(controls, control::组合框_跳转_子脚本1);
  const bool mouse = action == kMouse;
  controls.SetVisible(control::标签2, action == kJump);
  controls.SetVisible(control::按钮_浏览1, action == kSubScript);
  // Set on every change, in both directions, so leaving the mouse action enables the name box
  // again.
  controls.SetEnabled(control::编辑框_跳转_脚本名1, !mouse);
  controls.SetVisible(control::外形框_找图鼠标操作, mouse);
  if (!action.empty()) ChooseFirstIfNone(controls, control::组合框_脚本满足1);
  if (mouse) ChooseFirstIfNone(controls, control::组合框_找图鼠标操作);
}

void PrepareAdvancedEditor(ControlModel& controls) {
  ColourActionChosen(controls);
  PictureActionChosen(controls);
}

void ShowSelectedLine(ControlModel& controls, const ScriptList& list) {
  const int row = list.SelectedRow();
  // Without a selected row the box keeps the text it had.
  if (row >= 0) controls.SetText(control::编辑框_脚本内容, list.LineText(row));
}

}  // namespace qs
