#include "core/control_names.h"
#include "core/windows/control_builders.h"
#include "core/windows/main_window_parts.h"

namespace qs::tables {

// " 找色": start and stop the find-colour monitor, its pass interval, the example point
// colour the picker writes, and the four conditions.
void AddColourPage(std::vector<ControlSpec>& table) {
  AddTo(table, kMainTabs, kColourPage,
        {
            Button(control::按钮_找色开始停止, "找色开始(Shift+F10)", {4, 4, 144, 24}),
            Timer(control::时钟_找色, 0),  // colour picker tracking, 100 ms during a pick
            Label("标签18", "循环间隔", {152, 8, 50, 16}),
            Edit(control::编辑框_找色时间间隔, "1000", {204, 5, 50, 22}, "标签18"),
            Label("标签24", "毫秒", {258, 8, 28, 16}),
            Label("标签4", "触发条件", {4, 33, 50, 16}),
            Edit(control::编辑框_找色触发条件, "", {56, 30, 232, 22}, "标签4"),
        });
  AddConditionGroup(table, {control::MonitorPage::kColour,
                            "分组框6",
                            "找色执行操作",
                            kColourPage,
                            control::超级列表框_找色脚本,
                            {"标签10", "标签20", "标签22"}});
}

// " 找图": start and stop the find-picture monitor, its pass interval, the click offset, an
// example of the picture list format, and the four conditions.
void AddPicturePage(std::vector<ControlSpec>& table) {
  AddTo(table, kMainTabs, kPicturePage,
        {
            Button(control::按钮_找图开始停止, "找图开始(Shift+F10)", {4, 4, 144, 24}),
            Label("标签21", "循环间隔", {152, 8, 50, 16}),
            Edit(control::编辑框_找图时间间隔, "1000", {204, 5, 50, 22}, "标签21"),
            Label("标签23", "毫秒", {258, 8, 28, 16}),
            Label("标签29", "偏移:横", {4, 33, 46, 16}),
            Edit(control::编辑框_偏移X, "10", {52, 30, 36, 22}, "标签29"),
            Label("标签30", "纵", {92, 33, 14, 16}),
            Edit(control::编辑框_偏移Y, "10", {108, 30, 36, 22}, "标签30"),
            Label("标签33", "标准格式", {150, 33, 50, 16}),
            Edit(control::编辑框_找图条件举例, "图1.bmp|图2.bmp", {202, 30, 86, 22}, "标签33"),
        });
  AddConditionGroup(table, {control::MonitorPage::kPicture,
                            "分组框9",
                            "找图执行操作",
                            kPicturePage,
                            control::超级列表框_找图脚本,
                            {"标签31", "标签27", "标签25"}});
}

}  // namespace qs::tables
