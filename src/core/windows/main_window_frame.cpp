#include "core/control_items.h"
#include "core/control_names.h"
#include "core/windows/control_builders.h"
#include "core/windows/main_window_parts.h"

namespace qs::tables {

void AddBindingAndTabs(std::vector<ControlSpec>& table) {
  AddTo(table, "", -1, {Group("分组框10", "", {2, 0, 296, 66})});
  AddTo(table, "分组框10", -1,
        {
            // Drag the target icon onto a window to pick it; its handle shows beside "窗口:".
            Picture(control::图片框1, {6, 4, 32, 32}),
            Label("标签8", "取窗口句柄", {42, 6, 66, 16}),
            Label(control::标签_窗口, "窗口:", {42, 24, 32, 16}),
            Label(control::标签_窗口句柄, "", {76, 24, 70, 16}),
            // Drag the colour picker icon to read a point and its colour.
            Picture(control::图片框3, {150, 4, 32, 32}),
            Label(control::标签_坐标颜色, "取坐标颜色", {186, 4, 66, 16}),
            Combo(control::组合框_找色坐标类型, CoordinateTypeItems(), 0, {186, 20, 104, 20}, control::标签_坐标颜色),
            Button(control::按钮_绑定, "绑定", {6, 41, 44, 22}),
            Button(control::按钮_隐藏, "隐藏", {52, 41, 44, 22}),
            Button(control::按钮_保存, "保存", {98, 41, 44, 22}),
            Button(control::按钮_全部停止, "全停Shift+F10", {146, 41, 144, 22}),
        });
  AddTo(table, "", -1, {Tabs(kMainTabs, {" 脚本", " 找色", " 找图", "脚本编辑", " 设置", "工具"}, {2, 66, 296, 430})});
}

void AddStatusAndDialog(std::vector<ControlSpec>& table) {
  AddTo(table, "", -1,
        {
            Label(control::标签_状态, "", {0, 497, 300, 16}),
            FileDialog(control::通用对话框1, "脚本文件(*.txt)|*.txt"),
        });
}

}  // namespace qs::tables
