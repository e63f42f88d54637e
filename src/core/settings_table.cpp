#include "core/settings_table.h"

#include <stdexcept>
#include <string_view>

namespace qs {

ControlKind SettingsKindOf(const std::string& control) {
  static const std::pair<std::string_view, ControlKind> prefixes[] = {
      {"编辑框_", ControlKind::Edit},
      {"组合框_", ControlKind::Combo},
      {"选择框_", ControlKind::CheckBox},
      {"单选框_", ControlKind::Radio},
  };
  for (const auto& [prefix, kind] : prefixes) {
    if (control.starts_with(prefix)) return kind;
  }
  throw std::invalid_argument("no settings kind for the control " + control);
}

namespace {

void Add(std::vector<SettingsRow>& table, std::string section, std::string key, std::string control,
         std::string chosen_by = {}) {
  const ControlKind kind = SettingsKindOf(control);
  table.push_back({std::move(section), std::move(key), std::move(control), kind, std::move(chosen_by)});
}

// The eleven entries of one find-colour ("找色") or find-picture ("找图") condition; the
// controls of condition n end in the digit n.
void AddCondition(std::vector<SettingsRow>& table, const std::string& what, int number) {
  const std::string section = what + "操作" + std::to_string(number);
  const std::string n = std::to_string(number);
  Add(table, section, "启动条件", "选择框_" + what + "条件" + n);
  Add(table, section, "条件", "编辑框_" + what + "触发条件" + n);
  Add(table, section, "满足", "组合框_" + what + "条件" + n);
  Add(table, section, "鼠标", "选择框_" + what + "鼠标触发" + n);
  Add(table, section, "鼠标操作", "组合框_" + what + "鼠标触发" + n);
  Add(table, section, "键盘", "选择框_" + what + "键盘触发" + n);
  Add(table, section, "键盘操作", "组合框_" + what + "键盘触发" + n);
  Add(table, section, "脚本", "选择框_" + what + "执行脚本" + n);
  Add(table, section, "脚本名", "编辑框_" + what + "脚本名" + n);
  Add(table, section, "循环量", "编辑框_" + what + "循环" + n);
  Add(table, section, "循环量属性", "组合框_" + what + "脚本单位" + n);
}

std::vector<SettingsRow> BuildTable() {
  std::vector<SettingsRow> table;
  Add(table, "鼠标模式", "模式", "组合框_鼠标模式");
  Add(table, "键盘模式", "模式", "组合框_键盘模式");
  Add(table, "文本模式", "模式", "组合框_文本模式");
  Add(table, "循环次数", "选择", "单选框_循环次");
  Add(table, "循环次数", "次数", "编辑框_循环次", "单选框_循环次");
  Add(table, "循环时间", "选择", "单选框_循环秒");
  Add(table, "循环时间", "时间", "编辑框_循环秒", "单选框_循环秒");
  Add(table, "无限循环", "选择", "单选框_无限循环");
  Add(table, "坐标偏移", "X", "编辑框_偏移X");
  Add(table, "坐标偏移", "Y", "编辑框_偏移Y");
  Add(table, "找图时间间隔", "时间", "编辑框_找图时间间隔");
  Add(table, "找色时间间隔", "时间", "编辑框_找色时间间隔");
  Add(table, "条件延时", "时间", "编辑框_条件间延时");
  Add(table, "方向", "方向", "编辑框_方向");
  Add(table, "相似度", "找图相似度", "编辑框_找图相似度");
  Add(table, "相似度", "找色相似度", "编辑框_找色相似度");
  Add(table, "图片范围", "左上X", "编辑框_左上X");
  Add(table, "图片范围", "左上Y", "编辑框_左上Y");
  Add(table, "图片范围", "右下X", "编辑框_右下X");
  Add(table, "图片范围", "右下Y", "编辑框_右下Y");
  for (const char* what : {"找色", "找图"}) {
    for (int number = 1; number <= 4; ++number) AddCondition(table, what, number);
  }
  return table;
}

}  // namespace

const std::vector<SettingsRow>& SettingsTable() {
  static const std::vector<SettingsRow> table = BuildTable();
  return table;
}

}  // namespace qs
