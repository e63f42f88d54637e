/*
 * Lays out the settings page of the main window in three bands: the mode group from 2 to 168, the
 * search group from 170 to 366, and a loose row from 372. AddSettingsPage is the entry and passes
 * one table through the two helpers, which append to it in turn. The starting values are plain
 * text or list positions stored in the rows; no saved settings are read here.
 */
#include "core/control_items.h"
#include "core/control_names.h"
#include "core/key_items.h"
#include "core/windows/control_builders.h"
#include "core/windows/main_window_parts.h"

namespace qs::tables {

namespace {

// The modes the window is bound in, the automatic display mode detection and the mode test.
void AddModeGroup(std::vector<ControlSpec>& table) {
  AddTo(table, kMainTabs, kSettingsPage, {Group("分组框3", "鼠键图色模式", {2, 2, 288, 166})});
  // MouseModeItems fills both 组合框_鼠标模式 and 组合框_色图模式, so a change to that list changes both
  // drop-downs. Position 8 in TestKeyItems is its ninth entry, so inserting one before it changes
  // the default test key. The rows from 94 down stay left of 234 to leave room for the 50 px
  // picture, and the last box ends at 164 in the 166 px group.
  AddTo(table, "分组框3", -1,
        {
            Label("标签1", "鼠标模式", {4, 21, 52, 16}),
            Combo(control::组合框_鼠标模式, MouseModeItems(), 0, {58, 18, 84, 22}, "标签1"),
            Label(control::标签2, "键盘模式", {146, 21, 52, 16}),
            Combo(control::组合框_键盘模式, KeyboardModeItems(), 0, {200, 18, 84, 22}, control::标签2),
            Label("标签19", "图色模式", {4, 45, 52, 16}),
            Combo(control::组合框_色图模式, MouseModeItems(), 0, {58, 42, 84, 22}, "标签19"),
            Label("标签5", "发送文本", {146, 45, 52, 16}),
            Combo(control::组合框_文本模式, TextModeItems(), 0, {200, 42, 84, 22}, "标签5"),
            Button(control::按钮_自动图色模式, "自动图色模式", {4, 66, 96, 24}),
            Label("标签32", "绑定窗口后可测试模式", {104, 70, 128, 16}),
            Button(control::按钮_测试, "测试", {236, 66, 48, 24}),
            Picture(control::图片框_测试, {234, 94, 50, 50}),  // the 50 x 50 pixels around the test click
            Label("标签35", "鼠标位置 X:", {4, 97, 68, 16}),
            Edit(control::编辑框_测试X, "20", {74, 94, 36, 22}, "标签35"),
            Label("标签36", "Y:", {112, 97, 16, 16}),
            Edit(control::编辑框_测试Y, "20", {130, 94, 36, 22}, "标签36"),
            Label("标签37", "键盘操作", {4, 121, 52, 16}),
            Combo(control::组合框_测试键盘操作, TestKeyItems(), 8, {58, 118, 106, 22}, "标签37"),
            Label("标签38", "发送文本", {4, 145, 52, 16}),
            Edit(control::编辑框2, "ceshi!", {58, 142, 106, 22}, "标签38"),
        });
}

// What the two monitors and the two search steps share: similarities, direction, the
// picture search area and the pause between conditions.
void AddSearchGroup(std::vector<ControlSpec>& table) {
  AddTo(table, kMainTabs, kSettingsPage, {Group("分组框12", "找色找图设置", {2, 170, 288, 196})});
  // Numbers are kept as text. The similarity range and the direction codes 0 to 3 are told to the
  // user by the labels beside the boxes, so a change of meaning has to change those captions too.
  // The default direction 0 is ↘, left to right and top to bottom. The four corner boxes start
  // empty, which the caption explains as the whole window, so a default put here would no longer
  // stand for that.
  AddTo(table, "分组框12", -1,
        {
            Label("标签34", "找色相似度", {4, 21, 64, 16}),
            Edit(control::编辑框_找色相似度, "0.8", {70, 18, 40, 22}, "标签34"),
            Label("标签42", "找图相似度", {116, 21, 64, 16}),
            Edit(control::编辑框_找图相似度, "0.9", {182, 18, 40, 22}, "标签42"),
            Label("标签43", "(范围0.1-1.0,值越大精度度越高)", {4, 42, 280, 16}),
            Label("标签41", "找图时查找方向", {4, 63, 86, 16}),
            Edit(control::编辑框_方向, "0", {92, 60, 30, 22}, "标签41"),
            Label("标签40", "(0:↘ 1:↗ 2:↙ 3:↖)", {126, 63, 158, 16}),
            Label("标签52", "(注释:↘ 代表从左到右,从上到下)", {4, 84, 280, 16}),
            Label("标签45", "找图范围", {4, 104, 52, 16}),
            Label("标签47", "(留空为整个窗口)", {60, 104, 224, 16}),
            Label("标签48", "左上角 横:", {4, 125, 64, 16}),
            Edit(control::编辑框_左上X, "", {70, 122, 44, 22}, "标签48"),
            Label("标签49", "纵:", {118, 125, 20, 16}),
            Edit(control::编辑框_左上Y, "", {140, 122, 44, 22}, "标签49"),
            TransparentLabel("透明标签1", "左上", {190, 125, 30, 16}),
            Label("标签50", "右下角 横:", {4, 149, 64, 16}),
            Edit(control::编辑框_右下X, "", {70, 146, 44, 22}, "标签50"),
            Label("标签51", "纵:", {118, 149, 20, 16}),
            Edit(control::编辑框_右下Y, "", {140, 146, 44, 22}, "标签51"),
            TransparentLabel("透明标签2", "右下", {190, 149, 30, 16}),
            Label("标签26", "找色找图4个条件之间的延时", {4, 173, 156, 16}),
            Edit(control::编辑框_条件间延时, "100", {162, 170, 50, 22}, "标签26"),
            Label("标签28", "毫 秒", {216, 173, 36, 16}),
        });
}

}  // namespace

// " 设置": modes, search settings, the input shield and the hotkey window.
void AddSettingsPage(std::vector<ControlSpec>& table) {
  AddModeGroup(table);
  AddSearchGroup(table);
  // This row starts 6 px below the search group, which ends at 366; a taller group would run into
  // it.
  AddTo(table, kMainTabs, kSettingsPage,
        {
            Check(control::选择框_保护盾, "启用保护盾", {4, 374, 96, 22}),
            Label("标签6", "被找区域", {106, 377, 60, 16}),
            Button(control::按钮_快捷键设置, "快捷键设置", {196, 372, 92, 26}),
        });
}

}  // namespace qs::tables
