#include "core/control_names.h"
#include "core/windows/control_builders.h"
#include "core/windows/main_window_parts.h"

namespace qs::tables {

// " 脚本": start and stop the main script, its loop mode, the script list, and the news panel.
void AddScriptPage(std::vector<ControlSpec>& table) {
  const char* loop = "循环方式";
  AddTo(table, kMainTabs, kScriptPage,
        {
            Button(control::按钮_脚本开始停止, "执行脚本(Shift+F10)", {4, 4, 150, 26}),
            Button(control::按钮_导入脚本, "导入脚本", {200, 4, 88, 26}),
            // The unit labels beside the two boxes say "次" and "秒"; the radio buttons name them.
            Radio(control::单选框_循环次, "循环次数", loop, false, {4, 36, 76, 22}),
            Edit(control::编辑框_循环次, "1", {82, 36, 50, 22}),
            Label("标签15", "次", {134, 39, 14, 16}),
            Radio(control::单选框_循环秒, "循环时间", loop, false, {152, 36, 76, 22}),
            Edit(control::编辑框_循环秒, "", {230, 36, 40, 22}),
            Label("标签16", "秒", {272, 39, 14, 16}),
            Radio(control::单选框_无限循环, "无限循环", loop, false, {4, 62, 90, 22}),
            ScriptListView(control::超级列表框_脚本, {4, 88, 284, 200}),
            Group("分组框2", "", {2, 292, 288, 110}),
        });
  AddTo(table, "分组框2", -1,
        {
            Timer(control::时钟_主脚本, 0),
            Timer(control::时钟1, 0),              // window pick, 200 ms while the target icon is dragged
            Timer(control::时钟_监视窗口状态, 0),  // watch of the bound window, 100 ms while bound
            Balloon(control::气球提示框_单步),
            // The news page replaces the banner, in the same place, when the update notice finds one.
            Hidden(Browser(control::超文本浏览框_广告, {2, 8, 280, 85})),
            Picture(control::图片框_广告, {2, 8, 280, 85}),
        });
}

}  // namespace qs::tables
