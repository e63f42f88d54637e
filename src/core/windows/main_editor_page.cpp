/*
 * Lays out two pages of the main tab control, the script editor and the tools page, by appending
 * rows to the caller's table. On both, a group box goes onto the page first and its contents
 * follow in a separate AddTo call, since one call gives its rows a single parent. Rows inside a
 * box use page -1 and coordinates counted from the box; rows directly on the tab control carry the
 * page's number.
 */
#include "core/control_items.h"
#include "core/control_names.h"
#include "core/key_items.h"
#include "core/windows/control_builders.h"
#include "core/windows/main_window_parts.h"

namespace qs::tables {

// "脚本编辑": the quick step editor. Its drop-downs start with no choice, so that an insert
// builds only the steps the user filled in.
void AddEditorPage(std::vector<ControlSpec>& table) {
  AddTo(table, kMainTabs, kEditorPage, {Group("分组框1", "", {2, 2, 288, 186})});
  // Input rows stand 24 px apart from 6 and button rows 26 px apart from 104, so the last button
  // ends at 180 in the 186 px box. The combos pass -1 for no choice, and 组合框_控制2 also starts with
  // an empty list. The X and Y boxes share one label, which only X names as its buddy.
  AddTo(table, "分组框1", -1,
        {
            Label("标签3", "鼠标移到", {4, 9, 52, 16}),
            Edit(control::编辑框_坐标X, "", {58, 6, 40, 22}, "标签3"),
            Edit(control::编辑框_坐标Y, "", {100, 6, 40, 22}),
            Label("标签12", "鼠标操作", {146, 9, 52, 16}),
            Combo(control::组合框_鼠标操作, MouseActionItems(), -1, {200, 6, 84, 22}, "标签12"),
            Label("标签9", "延时(ms)", {4, 33, 52, 16}),
            Edit(control::编辑框_延时, "", {58, 30, 82, 22}, "标签9"),
            Label("标签13", "键盘操作", {146, 33, 52, 16}),
            Combo(control::组合框_键盘操作, EditorKeyItems(), -1, {200, 30, 84, 22}, "标签13"),
            Label("标签14", "发送文本", {4, 57, 52, 16}),
            Edit(control::编辑框_发送文本, "", {58, 54, 82, 22}, "标签14"),
            Combo(control::组合框_按键类, KeyActionItems(), -1, {200, 54, 84, 22}),
            Label("标签44", "控制命令", {4, 81, 52, 16}),
            Combo(control::组合框_控制, QuickControlItems(), -1, {58, 78, 82, 22}, "标签44"),
            Combo(control::组合框_控制2, {}, -1, {146, 78, 84, 22}),
            Button(control::按钮_插入, "插入", {4, 104, 66, 24}),
            Button(control::按钮_向后插入, "向前插入", {74, 104, 66, 24}),
            Button(control::按钮_删除单行脚本, "删除", {144, 104, 66, 24}),
            Button(control::按钮_保存脚本, "保存脚本", {214, 104, 70, 24}),
            Button(control::按钮_清空选项, "清空选项", {4, 130, 66, 24}),
            Button(control::按钮_清除脚本, "清除脚本", {74, 130, 66, 24}),
            Button(control::按钮_导入编辑脚本, "导入脚本", {144, 130, 66, 24}),
            Button(control::按钮_高级脚本编辑器, "高级编辑", {214, 130, 70, 24}),
            Button(control::按钮_单步调试, "单步调试键(Ctrl+F6)", {4, 156, 280, 24}),
        });
  // These lists hang on the page itself, below the box that ends at 188: they fill 192 to 342 and
  // 346 to 402.
  AddTo(table, kMainTabs, kEditorPage,
        {
            ScriptListView(control::超级列表框_脚本编辑, {2, 192, 288, 150}),
            // Sub-scripts are loaded here while they run.
            ScriptListView(control::超级列表框_子脚本, {2, 346, 288, 56}),
        });
}

// "工具": the other windows, and what the program is.
void AddToolsPage(std::vector<ControlSpec>& table) {
  AddTo(table, kMainTabs, kToolsPage,
        {
            Button(control::按钮_高级脚本编辑器1, "高级编辑器", {4, 6, 90, 26}),
            Button(control::按钮_截图, "截图工具", {98, 6, 90, 26}),
            Button(control::按钮1, "调试信息窗口", {192, 6, 96, 26}),
            Group("分组框7", "软件简介", {2, 40, 288, 362}),
        });
  // Adjacent literals join without a break; only the written newlines split the text into its
  // three paragraphs.
  AddTo(table, "分组框7", -1,
        {
            TextBlock(control::标签39,
                      "青梭是一款桌面自动化工具。把目标窗口拖选并绑定后，可在前台或后台回放脚本："
                      "移动和点击鼠标、按键和组合键、发送文字、延时、报警、找色和找图判断、调用子脚本。\n\n"
                      "找色和找图监视在后台反复查看窗口，条件满足时点击鼠标、按键或运行脚本。\n\n"
                      "快捷键可在游戏中启动和停止脚本与监视；截图工具、放大镜和取坐标颜色帮你准备图片和坐标。",
                      {8, 20, 272, 220}),
        });
}

}  // namespace qs::tables
