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
std::vector<ControlSpec> Condition(control::MonitorPage monitor, int n) {
  using enum control::ConditionPart;
  const auto name = [&](control::ConditionPart part) { return control::ConditionControl(monitor, part, n); };
  const int top = kFirstConditionTop + (n - 1) * kConditionPitch;
  const int act = top + kRowPitch;
  const int run = top + 2 * kRowPitch;
  return {
      // The condition: in use, the point and colour or the pictures, met or not met.
      Check(name(kTick), "选择", {4, top, 48, 22}),
      Edit(name(kTrigger), "", {54, top, 150, 22}),
      Combo(name(kOutcome), ConditionItems(), 0, {208, top, 76, 22}),
      // Then: a click, a key press ...
      Label(name(kActLabel), "执行", {4, act + 3, 28, 16}),
      Check(name(kMouseTick), "鼠标", {34, act, 48, 22}),
      Combo(name(kMouseAction), TriggerMouseItems(), 0, {84, act, 72, 22}),
      Check(name(kKeyTick), "键盘", {160, act, 48, 22}),
      Combo(name(kKeyAction), EditorKeyItems(), 0, {210, act, 74, 22}),
      // ... and a script, run so many times, so many seconds or without end.
      Check(name(kScriptTick), "脚本", {4, run, 48, 22}),
      Edit(name(kScriptName), "", {54, run, 80, 22}),
      Button(name(kScriptBrowse), "浏览", {136, run, 40, 22}),
      Label(name(kLoopLabel), "循环", {180, run + 3, 28, 16}),
      Edit(name(kLoopAmount), "1", {210, run, 30, 22}, name(kLoopLabel)),
      Combo(name(kLoopUnit), RunUnitItems(), 0, {242, run, 42, 22}),
  };
}

}  // namespace

void AddConditionGroup(std::vector<ControlSpec>& table, const ConditionGroup& names) {
  AddTo(table, kMainTabs, names.page, {Group(names.group, names.caption, {2, 54, 288, 350})});
  std::vector<ControlSpec> inside;
  for (int n = 1; n <= control::kConditionCount; ++n) {
    for (ControlSpec& spec : Condition(names.monitor, n)) inside.push_back(std::move(spec));
    // A thin line under each condition but the last.
    if (n < 4)
      inside.push_back(Label(names.separators[n - 1], "", {4, kFirstConditionTop + n * kConditionPitch - 3, 280, 2}));
  }
  // The script a condition triggers is loaded here while it runs.
  inside.push_back(ScriptListView(names.list, {4, kFirstConditionTop + 4 * kConditionPitch, 280, 34}));
  AddTo(table, names.group, -1, std::move(inside));
}

}  // namespace qs::tables
