/*
 * Describes the screenshot tool's window as a table of control specs: names, captions and
 * positions, with no behaviour. One tab control carries everything else; its first page holds the
 * capture and picture controls, its second a block of usage text. The table is filled on the first
 * call of ScreenshotToolSpec and handed out by reference afterwards. Containers have to enter the
 * table before the controls that refer to them.
 */
#include "core/control_items.h"
#include "core/control_names.h"
#include "core/window_tables.h"
#include "core/windows/control_builders.h"

namespace qs {

namespace {

using namespace tables;

constexpr const char* kTabs = control::选择夹1;

// "截图管理": the capture, the transparent picture made from it, and saving either.
void AddCapturePage(std::vector<ControlSpec>& table) {
  // Adds 画板1 and 画板3 as well, which the two calls below use as parents, so this call comes first.
  AddTo(table, kTabs, 0,
        {
            Board(control::画板1, {4, 4, 100, 100}),
            Button(control::按钮_截图, "截图(Ctrl+1)", {110, 4, 94, 24}),
            Button(control::按钮_放大镜, "打开放大镜", {208, 4, 94, 24}),
            Button(control::按钮_图片编辑, "图片编辑", {110, 32, 94, 24}),
            Button(control::按钮_保存图片, "保存图片", {208, 32, 94, 24}),
            Label("标签5", "范围:", {110, 63, 34, 16}),
            Edit(control::编辑框_范围, "", {146, 60, 156, 22}, "标签5"),
            Label(control::标签_制作透明图片进度, "", {110, 86, 192, 16}),
            Board(control::画板3, {4, 108, 153, 153}),
            Label("标签6", "<", {162, 111, 12, 16}),
            Label(control::标签2, "相似度", {176, 111, 40, 16}),
            Combo(control::组合框_相识度, SimilarityItems(), 0, {218, 108, 84, 22}, control::标签2),
            Check(control::选择框_多色, "多色叠加", {162, 134, 140, 22}),
            // The transparent picture's background; green until the user picks another.
            Radio(control::单选框1, "绿色背景", "背景", true, {162, 158, 140, 20}),
            Radio(control::单选框2, "黑色背景", "背景", false, {162, 180, 140, 20}),
            Radio(control::单选框3, "蓝色背景", "背景", false, {162, 202, 140, 20}),
            Button(control::按钮_保存图片1, "保存透明图片", {162, 228, 140, 26}),
            Label("标签3", "保存图片名:", {4, 273, 70, 16}),
            Edit(control::编辑框_图片名称, "", {76, 270, 150, 22}, "标签3"),
            Label("标签4", ".bmp", {228, 273, 30, 16}),
        });
  // The capture, at its natural size, cut to the frame less 2 pixels.
  AddTo(table, control::画板1, -1, {Board(control::画板2, {0, 0, 98, 98})});
  // The page is -1 where the parent is not the tab control. The hint spans 2 to 150 across and 56
  // to 96 down, inside the 153 by 153 frame.
  AddTo(table, control::画板3, -1,
        {MultiLine(
            TransparentLabel(control::透明标签_透明图片提示, "点击上图的文字颜色可生成透明图片", {2, 56, 148, 40}))});
}

}  // namespace

const WindowSpec& ScreenshotToolSpec() {
  static const WindowSpec spec = [] {
    WindowSpec window{"截图工具", "青梭截图工具", 310, 332, 0, 210, {}};
    // Goes in first, with no parent, because both pages below name it through kTabs; its 310 by
    // 332 repeats the window's own numbers.
    AddTo(window.controls, "", -1, {Tabs(kTabs, {"截图管理", "截图说明"}, {0, 0, 310, 332})});
    AddCapturePage(window.controls);
    AddTo(window.controls, kTabs, 1,
          {
              TextBlock("标签1",
                        "1. 点“截图(Ctrl+1)”，屏幕定住后拖出要找的区域，拖动边上的标记可以调整，双击确认。\n\n"
                        "2. 在“保存图片名”里写上名字，点“保存图片”，图片存入程序目录的“图片”文件夹。\n\n"
                        "3. 透明图片：点击上图中文字的颜色，下图只留下这种颜色；勾选“多色叠加”可以再点其他颜色。"
                        "选好背景颜色后点“保存透明图片”。找图时背景颜色会被忽略。\n\n"
                        "4. “图片编辑”用画图程序打开截图；“打开放大镜”后可用方向键逐点移动鼠标。",
                        {4, 4, 298, 298}),
          });
    return window;
  }();
  return spec;
}

}  // namespace qs
