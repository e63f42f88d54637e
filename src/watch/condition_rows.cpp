#include "watch/condition_rows.h"

#include <cstdint>

#include "watch/monitor_probe.h"

namespace qs {
namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kGrey = 0x808080;  // 8421504

struct RowControl {
  const char* prefix;
  const char* purpose;
};

constexpr RowControl kRowControls[] = {
    {"编辑框_", "触发条件"}, {"组合框_", "条件"},     {"选择框_", "鼠标触发"}, {"组合框_", "鼠标触发"},
    {"选择框_", "键盘触发"}, {"组合框_", "键盘触发"}, {"选择框_", "执行脚本"}, {"编辑框_", "脚本名"},
    {"编辑框_", "循环"},     {"组合框_", "脚本单位"}, {"按钮_", "条件脚本"},
};

}  // namespace

void RefreshConditionRows(ControlModel& controls) {
  for (const char* what : {"找色", "找图"}) {
    for (int n = 1; n <= 4; ++n) {
      const bool ticked = controls.Checked(ConditionControl("选择框_", what, "条件", n));
      for (const RowControl& row : kRowControls) {
        controls.SetEnabled(ConditionControl(row.prefix, what, row.purpose, n), ticked);
      }
      for (const char* label : {"执行", "循环"}) {
        controls.SetColour(ConditionControl("标签_", what, label, n), ticked ? kBlack : kGrey);
      }
    }
  }
}

}  // namespace qs
