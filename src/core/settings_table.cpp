/*
 * Builds the table that ties each settings entry to a control. Rows are given by section, key and
 * control name, and the control's kind is worked out from the name's prefix. Loading and saving
 * both walk the finished table in order, so the order also decides after which section a missing
 * one is added to the file.
 */
#include "core/settings_table.h"

#include <stdexcept>
#include <string_view>

#include "core/control_names.h"

namespace qs {

ControlKind SettingsKindOf(const std::string& name) {
  static const std::pair<std::string_view, ControlKind> prefixes[] = {
      {"编辑框_", ControlKind::Edit},
      {"组合框_", ControlKind::Combo},
      {"选择框_", ControlKind::CheckBox},
      {"单选框_", ControlKind::Radio},
  };
  // The underscore is part of the prefix. A name that matches none throws, and during the table
  // build that exception leaves SettingsTable().
  for (const auto& [prefix, kind] : prefixes) {
    if (name.starts_with(prefix)) return kind;
  }
  throw std::invalid_argument("no settings kind for the control " + name);
}

namespace {

void Add(std::vector<SettingsRow>& table, std::string section, std::string key, std::string name,
         std::string chosen_by = {}) {
  // Must come before the push_back, which moves `name` away before the kind would be read.
  const ControlKind kind = SettingsKindOf(name);
  table.push_back({std::move(section), std::move(key), std::move(name), kind, std::move(chosen_by)});
}

// The eleven entries of one find-colour ("找色") or find-picture ("找图") condition; the
// controls of condition n end in the digit n.
void AddCondition(std::vector<SettingsRow>& table, control::MonitorPage monitor, int n) {
  using control::ConditionPart;
  static const std::pair<const char*, ConditionPart> keys[] = {
      {"启动条件", ConditionPart::kTick},        {"条件", ConditionPart::kTrigger},
      {"满足", ConditionPart::kOutcome},         {"鼠标", ConditionPart::kMouseTick},
      {"鼠标操作", ConditionPart::kMouseAction}, {"键盘", ConditionPart::kKeyTick},
      {"键盘操作", ConditionPart::kKeyAction},   {"脚本", ConditionPart::kScriptTick},
      {"脚本名", ConditionPart::kScriptName},    {"循环量", ConditionPart::kLoopAmount},
      {"循环量属性", ConditionPart::kLoopUnit},
  };
  // Condition 2 of a page gives that page's word followed by "操作2", so each condition has a
  // section of its own.
  const std::string section = std::string(control::MonitorWord(monitor)) + "操作" + std::to_string(n);
  for (const auto& [key, part] : keys) Add(table, section, key, control::ConditionControl(monitor, part, n));
}

std::vector<SettingsRow> BuildTable() {
  std::vector<SettingsRow> table;
  Add(table, "鼠标模式", "模式", control::组合框_鼠标模式);
  Add(table, "键盘模式", "模式", control::组合框_键盘模式);
  Add(table, "文本模式", "模式", control::组合框_文本模式);
  Add(table, "循环次数", "选择", control::单选框_循环次);
  // The last argument names the radio button stored one row up. Loading looks that button up in
  // this table and throws when it has no row.
  Add(table, "循环次数", "次数", control::编辑框_循环次, control::单选框_循环次);
  Add(table, "循环时间", "选择", control::单选框_循环秒);
  Add(table, "循环时间", "时间", control::编辑框_循环秒, control::单选框_循环秒);
  Add(table, "无限循环", "选择", control::单选框_无限循环);
  Add(table, "坐标偏移", "X", control::编辑框_偏移X);
  Add(table, "坐标偏移", "Y", control::编辑框_偏移Y);
  Add(table, "找图时间间隔", "时间", control::编辑框_找图时间间隔);
  Add(table, "找色时间间隔", "时间", control::编辑框_找色时间间隔);
  Add(table, "条件延时", "时间", control::编辑框_条件间延时);
  Add(table, "方向", "方向", control::编辑框_方向);
  Add(table, "相似度", "找图相似度", control::编辑框_找图相似度);
  Add(table, "相似度", "找色相似度", control::编辑框_找色相似度);
  Add(table, "图片范围", "左上X", control::编辑框_左上X);
  Add(table, "图片范围", "左上Y", control::编辑框_左上Y);
  Add(table, "图片范围", "右下X", control::编辑框_右下X);
  Add(table, "图片范围", "右下Y", control::编辑框_右下Y);
  for (const control::MonitorPage monitor : control::kMonitorPages) {
    for (int n = 1; n <= control::kConditionCount; ++n) AddCondition(table, monitor, n);
  }
  return table;
}

}  // namespace

const std::vector<SettingsRow>& SettingsTable() {
  static const std::vector<SettingsRow> table = BuildTable();
  return table;
}

}  // namespace qs
