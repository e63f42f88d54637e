#include "core/control_items.h"
#include "core/key_items.h"
#include "core/windows/control_builders.h"
#include "core/windows/main_window_parts.h"

namespace qs::tables {

namespace {

constexpr int kFirstConditionTop = 16;
constexpr int kConditionPitch = 74;  // conditions sit 74 px apart
constexpr int kRowPitch = 24;        // three rows of 22 px inside a condition

// Condition `n` (1 to 4) of a monitor: what to look for, then what to do when it holds.
std::vector<ControlSpec> Condition(const std::string& kind, int n) {
  const std::string digit = std::to_string(n);
  const auto name = [&](const char* prefix, const char* purpose) { return prefix + kind + purpose + digit; };
  const int top = kFirstConditionTop + (n - 1) * kConditionPitch;
  const int act = top + kRowPitch;
  const int run = top + 2 * kRowPitch;
  return {
      // The condition: in use, the point and colour or the pictures, met or not met.
      Check(name("选择框_", "条件"), "选择", {4, top, 48, 22}),
      Edit(name("编辑框_", "触发条件"), "", {54, top, 150, 22}),
      Combo(name("组合框_", "条件"), ConditionItems(), 0, {208, top, 76, 22}),
      // Then: a click, a key press ...
      Label(name("标签_", "执行"), "执行", {4, act + 3, 28, 16}),
      Check(name("选择框_", "鼠标触发"), "鼠标", {34, act, 48, 22}),
      Combo(name("组合框_", "鼠标触发"), TriggerMouseItems(), 0, {84, act, 72, 22}),
      Check(name("选择框_", "键盘触发"), "键盘", {160, act, 48, 22}),
      Combo(name("组合框_", "键盘触发"), EditorKeyItems(), 0, {210, act, 74, 22}),
      // ... and a script, run so many times, so many seconds or without end.
      Check(name("选择框_", "执行脚本"), "脚本", {4, run, 48, 22}),
      Edit(name("编辑框_", "脚本名"), "", {54, run, 80, 22}),
      Button(name("按钮_", "条件脚本"), "浏览", {136, run, 40, 22}),
      Label(name("标签_", "循环"), "循环", {180, run + 3, 28, 16}),
      Edit(name("编辑框_", "循环"), "1", {210, run, 30, 22}, name("标签_", "循环")),
      Combo(name("组合框_", "脚本单位"), RunUnitItems(), 0, {242, run, 42, 22}),
  };
}

}  // namespace

void AddConditionGroup(std::vector<ControlSpec>& table, const ConditionGroup& names) {
  AddTo(table, kMainTabs, names.page, {Group(names.group, names.caption, {2, 54, 288, 350})});
  std::vector<ControlSpec> inside;
  for (int n = 1; n <= 4; ++n) {
    for (ControlSpec& spec : Condition(names.kind, n)) inside.push_back(std::move(spec));
    // A thin line under each condition but the last.
    if (n < 4)
      inside.push_back(Label(names.separators[n - 1], "", {4, kFirstConditionTop + n * kConditionPitch - 3, 280, 2}));
  }
  // The script a condition triggers is loaded here while it runs.
  inside.push_back(ScriptListView(names.list, {4, kFirstConditionTop + 4 * kConditionPitch, 280, 34}));
  AddTo(table, names.group, -1, std::move(inside));
}

}  // namespace qs::tables
