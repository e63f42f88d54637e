/*
 * Lays out the advanced script editor as one table of control rows with fixed places. Three
 * helpers append to the same list, working down the window: the step fields, then the colour and
 * picture branches, then the buttons, the script list and the help text. Rows that belong inside a
 * frame or group are added in a batch of their own that names the container, after the batch that
 * adds the container itself. The finished table is built once and shared by reference.
 */
#include "core/control_items.h"
#include "core/control_names.h"
#include "core/key_items.h"
#include "core/window_tables.h"
#include "core/windows/control_builders.h"

namespace qs {

namespace {

using namespace tables;

// The fields of every step kind. Drop-downs without a default of their own start with no
// choice, so that an insert builds only what the user filled in.
void AddStepFields(std::vector<ControlSpec>& table) {
  // Lines of fields are 26 apart (y = 4, 30, 56, 82, 108). A label sits 3 lower than its field
  // because it is 16 high against 22, which centres both on the same line. Where a field has a
  // label, its last argument repeats that label's name, so renaming a label means changing both
  // places. 组合框_控制2 is given no items here, so it has nothing to select at the start.
  AddTo(
      table, "", -1,
      {
          Label("标签3", "鼠标移到", {4, 7, 52, 16}),
          Edit(control::编辑框_坐标X, "", {58, 4, 44, 22}, "标签3"),
          Edit(control::编辑框_坐标Y, "", {104, 4, 44, 22}),
          Label("标签12", "鼠标操作", {156, 7, 52, 16}),
          Combo(control::组合框_鼠标操作, MouseActionItems(), -1, {210, 4, 90, 22}, "标签12"),
          Label("标签9", "延时(ms)", {310, 7, 52, 16}),
          Edit(control::编辑框_延时, "", {364, 4, 60, 22}, "标签9"),

          Label("标签13", "键盘操作", {4, 33, 52, 16}),
          Combo(control::组合框_键盘操作, EditorKeyItems(), -1, {58, 30, 90, 22}, "标签13"),
          Combo(control::组合框_按键类, KeyActionItems(), -1, {152, 30, 60, 22}),
          Label("标签15", "组合键", {220, 33, 40, 16}),
          Combo(control::组合框_组合功能键, CombinationModifierItems(), 0, {262, 30, 60, 22}, "标签15"),
          Label("标签16", "+", {326, 33, 10, 16}),
          Combo(control::组合框_组合键键盘, EditorKeyItems(), -1, {338, 30, 90, 22}),

          Label("标签14", "发送文本", {4, 59, 52, 16}),
          Edit(control::编辑框_发送文本, "", {58, 56, 242, 22}, "标签14"),
          Label("标签44", "控制命令", {310, 59, 52, 16}),
          Combo(control::组合框_控制, AdvancedControlItems(), -1, {364, 56, 70, 22}, "标签44"),
          Combo(control::组合框_控制2, {}, -1, {438, 56, 78, 22}),

          Label("标签1", "调用子脚本", {4, 85, 64, 16}),
          Edit(control::编辑框_执行子脚本, "", {70, 82, 130, 22}, "标签1"),
          Label("标签5", "执行", {204, 85, 26, 16}),
          Edit(control::编辑框_脚本次, "", {232, 82, 36, 22}, "标签5"),
          Label("标签8", "次", {270, 85, 14, 16}),
          Button(control::按钮_加入脚本浏览, "浏览", {288, 82, 50, 22}),
          Check(control::选择框_激活窗口, "激活窗口(有些游戏无法支持后鼠标键盘，需要激活才能使用)", {4, 108, 512, 22}),
      });
}

// The colour check and the find-picture step, each with its outcome, action and argument.
void AddBranchFields(std::vector<ControlSpec>& table) {
  // The two branches start differently. The colour check has no action chosen (-1), so the "行"
  // label and browse button beside it start hidden. The picture step starts with its first action
  // already chosen (0), so its own label and button are not wrapped in Hidden. Changing either
  // default means changing the matching visibility too.
  AddTo(table, "", -1,
        {
            Check(control::选择框_脚本颜色判断, "颜色判断", {4, 134, 76, 22}),
            Edit(control::编辑框_脚本颜色判断, "", {82, 134, 110, 22}),
            Combo(control::组合框_脚本满足, ConditionItems(), 0, {196, 134, 70, 22}),
            Combo(control::组合框_跳转_子脚本, ColourCheckActionItems(), -1, {270, 134, 90, 22}),
            Edit(control::编辑框_跳转_脚本名, "", {364, 134, 90, 22}),
            // "行" after a jump's line number, "浏览" for a sub-script: shown once an action is
            // chosen, hidden while the fields are clear.
            Hidden(Label(control::标签39, "行", {458, 137, 14, 16})),
            Hidden(Button(control::按钮_浏览, "浏览", {474, 134, 42, 22})),

            Check(control::选择框_脚本找图, "寻找图片", {4, 160, 76, 22}),
            Edit(control::编辑框_脚本颜色判断1, "物品图片.bmp", {82, 160, 110, 22}),
            Label("标签4", "范围", {196, 163, 28, 16}),
            Edit(control::编辑框_找图范围, "0,0,800,600", {226, 160, 90, 22}, "标签4"),
            Label("标签10", "相似度", {320, 163, 40, 16}),
            Edit(control::编辑框_相识度, "0.9", {362, 160, 40, 22}, "标签10"),
            Combo(control::组合框_脚本满足1, PictureOutcomeItems(), 0, {82, 186, 70, 22}),
            Combo(control::组合框_跳转_子脚本1, PictureActionItems(), 0, {156, 186, 90, 22}),
            Edit(control::编辑框_跳转_脚本名1, "", {250, 186, 90, 22}),
            Label(control::标签2, "行", {344, 189, 14, 16}),
            Button(control::按钮_浏览1, "浏览", {360, 186, 42, 22}),
            ShapeFrame(control::外形框_找图鼠标操作, {82, 210, 244, 28}),
        });
  // These places are measured within the frame, not the window: the last field ends at 198 + 40 =
  // 238, inside the frame's width of 244.
  AddTo(table, control::外形框_找图鼠标操作, -1,
        {
            Combo(control::组合框_找图鼠标操作, MouseActionItems(), 0, {4, 3, 80, 22}),
            Label("标签29", "偏移:横", {90, 6, 46, 16}),
            Edit(control::编辑框_偏移X, "10", {138, 3, 40, 22}, "标签29"),
            Label("标签30", "纵", {182, 6, 14, 16}),
            Edit(control::编辑框_偏移Y, "10", {198, 3, 40, 22}, "标签30"),
        });
}

// The buttons that work on the list, the line being edited, the list and the help text.
void AddListAndButtons(std::vector<ControlSpec>& table) {
  std::vector<ControlSpec> buttons;
  const std::pair<const char*, const char*> first_row[] = {{control::按钮_插入, "插入"},
                                                           {control::按钮_向后插入, "向前插入"},
                                                           {control::按钮_删除单行脚本, "删除"},
                                                           {control::按钮_保存脚本, "保存脚本"},
                                                           {control::按钮_清空选项, "清空选项"},
                                                           {control::按钮_清除脚本, "清除脚本"},
                                                           {control::按钮_导入编辑脚本, "导入脚本"}};
  // Buttons are 70 wide and step by 73, leaving gaps of 3. The seventh starts at 4 + 6 * 73 = 442
  // and ends at 512, inside the window's 521; an eighth would end at 585, so it needs another line
  // or narrower buttons.
  int x = 4;
  for (const auto& [name, caption] : first_row) {
    buttons.push_back(Button(name, caption, {x, 246, 70, 24}));
    x += 73;
  }
  AddTo(table, "", -1, std::move(buttons));
  // The script list and the help group stand side by side, from x = 4 to 334 and from 340 to 517,
  // and both end at y = 607 in a window 611 high. A taller row above them has to take its space
  // from both.
  AddTo(table, "", -1,
        {
            Button(control::按钮_单步调试, "单步调试(Alt+F12)", {4, 274, 120, 24}),
            Button(control::按钮_调试, "把脚本导入脚本区", {128, 274, 120, 24}),
            Button(control::按钮_上移脚本, "移动脚本↑", {252, 274, 84, 24}),
            Button(control::按钮_下移脚本, "移动脚本↓", {340, 274, 84, 24}),
            Button(control::按钮_截图工具, "截图工具", {428, 274, 88, 24}),
            Label("标签6", "脚本", {4, 309, 30, 16}),
            Edit(control::编辑框_脚本内容, "", {36, 306, 420, 22}, "标签6"),  // one script line
            Button(control::按钮1, "修改", {460, 305, 56, 24}),
            ScriptListView(control::超级列表框_脚本编辑, {4, 334, 330, 273}),
            Group("分组框1", "说明", {340, 330, 177, 277}),
            FileDialog(control::通用对话框1, "脚本文件(*.txt)|*.txt"),
        });
  // Placed relative to the group added just above; the text ends at 18 + 255 = 273 of the group's
  // 277.
  AddTo(table, "分组框1", -1,
        {
            TextBlock("标签7",
                      "寻找图片可以同时找多张图片，图片名之间用 | 隔开，例如：\n"
                      "物品1.bmp|物品2.bmp\n"
                      "按顺序查找，找到其中任何一张就算找到。\n\n"
                      "图片放在程序目录的“图片”文件夹里，只写文件名。\n\n"
                      "范围：左,上,右,下 四个数，以绑定窗口的坐标计。\n\n"
                      "相似度：0.1-1.0，值越大越精确。",
                      {6, 18, 165, 255}),
        });
}

}  // namespace

const WindowSpec& AdvancedEditorSpec() {
  // Runs on the first call only, and C++ makes other threads wait until it is done. Later calls
  // return the same object, so callers may keep pointers to it or its rows.
  static const WindowSpec spec = [] {
    WindowSpec window{"高级脚本编辑器", "青梭高级脚本编辑器", 521, 611, -1, -1, {}};
    AddStepFields(window.controls);
    AddBranchFields(window.controls);
    AddListAndButtons(window.controls);
    return window;
  }();
  return spec;
}

}  // namespace qs
