/*
 * Builds the table of the hotkey settings window from kRows: a loop turns each entry into four
 * controls inside one group box, and the save and close buttons follow below it on the window
 * itself. The spec is built on the first call, and later calls return the same object.
 */
#include "core/control_items.h"
#include "core/control_names.h"
#include "core/window_tables.h"
#include "core/windows/control_builders.h"

namespace qs {

namespace {

struct HotkeyRow {
  const char* label;
  const char* caption;
  const char* modifier;
  const char* plus;
  const char* key;
};

// One row per hotkey: what it does, the modifier, "+", the main key. The main key's box has
// only the "+" beside it, so it names no label of its own.
constexpr HotkeyRow kRows[] = {
    {"标签1", "全停快捷键", control::组合框_全停快捷功能键, "标签5", control::编辑框_全停主热键},
    {control::标签2, "脚本运行/停止快捷键", control::组合框_脚本快捷功能键, "标签6", control::编辑框_脚本主热键},
    {"标签3", "找色运行/停止快捷键", control::组合框_找色快捷功能键, "标签7", control::编辑框_找色主热键},
    {"标签4", "找图运行/停止快捷键", control::组合框_找图快捷功能键, "标签8", control::编辑框_找图主热键},
    {"标签9", "脚本调试快捷键", control::组合框_脚本调试快捷键, "标签10", control::编辑框_脚本调试主热键},
    {"标签11", "高级脚本调试快捷键", control::组合框_高级脚本调试快捷键, "标签12", control::编辑框_高级脚本调试主热键},
};

}  // namespace

const WindowSpec& HotkeyWindowSpec() {
  static const WindowSpec spec = [] {
    using namespace tables;
    WindowSpec window{"快捷键窗口", "快捷键设置", 290, 280, -1, -1, {}};
    AddTo(window.controls, "", -1, {Group("分组框1", "快捷键设置", {4, 4, 282, 226})});
    std::vector<ControlSpec> rows;
    int top = 20;
    // Tops run 20, 54, 88, 122, 156, 190, so the last boxes end at 212 inside the 226 px group. A
    // seventh row would end at 246 and need a taller group and lower buttons.
    for (const HotkeyRow& row : kRows) {
      rows.push_back(Label(row.label, row.caption, {8, top + 3, 128, 16}));
      // The combo names the row's label as its buddy, so the hotkey's caption is what gets read
      // for it.
      rows.push_back(Combo(row.modifier, HotkeyModifierItems(), 0, {138, top, 64, 22}, row.label));
      rows.push_back(Label(row.plus, "+", {204, top + 3, 10, 16}));
      rows.push_back(Edit(row.key, "", {216, top, 60, 22}));
      top += 34;
    }
    AddTo(window.controls, "分组框1", -1, std::move(rows));
    AddTo(window.controls, "", -1,
          {
              Button(control::按钮_快捷键保存, "保存", {60, 240, 70, 26}),
              Button(control::按钮_快捷键关闭, "关闭", {160, 240, 70, 26}),
          });
    return window;
  }();
  return spec;
}

}  // namespace qs
