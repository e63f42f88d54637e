#pragma once

// Every control name the code outside the window tables refers to, declared once so that a
// misspelt name fails to compile instead of failing at run time. Each identifier IS the name
// (the Qt objectName, the accessible description and what config.ini keys map to); the window
// tables use the same symbols, so a table and the code that reads it cannot drift apart.
// tests/house/check_control_names.py checks that each identifier equals its literal, that every
// name here is used by a table, and that no control-name literal is written elsewhere in src/.

#include <string>

namespace qs::control {

// 主窗口: The main window: binding group, tab pages, status line.
inline constexpr char 图片框1[] = "图片框1";
inline constexpr char 标签_窗口[] = "标签_窗口";
inline constexpr char 标签_窗口句柄[] = "标签_窗口句柄";
inline constexpr char 图片框3[] = "图片框3";
inline constexpr char 标签_坐标颜色[] = "标签_坐标颜色";
inline constexpr char 组合框_找色坐标类型[] = "组合框_找色坐标类型";
inline constexpr char 按钮_绑定[] = "按钮_绑定";
inline constexpr char 按钮_隐藏[] = "按钮_隐藏";
inline constexpr char 按钮_保存[] = "按钮_保存";
inline constexpr char 按钮_全部停止[] = "按钮_全部停止";
inline constexpr char 选择夹1[] = "选择夹1";  // also in 截图工具
inline constexpr char 按钮_脚本开始停止[] = "按钮_脚本开始停止";
inline constexpr char 按钮_导入脚本[] = "按钮_导入脚本";
inline constexpr char 单选框_循环次[] = "单选框_循环次";
inline constexpr char 编辑框_循环次[] = "编辑框_循环次";
inline constexpr char 单选框_循环秒[] = "单选框_循环秒";
inline constexpr char 编辑框_循环秒[] = "编辑框_循环秒";
inline constexpr char 单选框_无限循环[] = "单选框_无限循环";
inline constexpr char 超级列表框_脚本[] = "超级列表框_脚本";
inline constexpr char 时钟_主脚本[] = "时钟_主脚本";
inline constexpr char 时钟1[] = "时钟1";  // also in 放大镜窗口, 全屏窗口
inline constexpr char 时钟_监视窗口状态[] = "时钟_监视窗口状态";
inline constexpr char 气球提示框_单步[] = "气球提示框_单步";
inline constexpr char 超文本浏览框_广告[] = "超文本浏览框_广告";
inline constexpr char 图片框_广告[] = "图片框_广告";
inline constexpr char 按钮_找色开始停止[] = "按钮_找色开始停止";
inline constexpr char 时钟_找色[] = "时钟_找色";
inline constexpr char 编辑框_找色时间间隔[] = "编辑框_找色时间间隔";
inline constexpr char 编辑框_找色触发条件[] = "编辑框_找色触发条件";
inline constexpr char 超级列表框_找色脚本[] = "超级列表框_找色脚本";
inline constexpr char 按钮_找图开始停止[] = "按钮_找图开始停止";
inline constexpr char 编辑框_找图时间间隔[] = "编辑框_找图时间间隔";
inline constexpr char 编辑框_偏移X[] = "编辑框_偏移X";  // also in 高级脚本编辑器
inline constexpr char 编辑框_偏移Y[] = "编辑框_偏移Y";  // also in 高级脚本编辑器
inline constexpr char 编辑框_找图条件举例[] = "编辑框_找图条件举例";
inline constexpr char 超级列表框_找图脚本[] = "超级列表框_找图脚本";
inline constexpr char 编辑框_坐标X[] = "编辑框_坐标X";            // also in 高级脚本编辑器
inline constexpr char 编辑框_坐标Y[] = "编辑框_坐标Y";            // also in 高级脚本编辑器
inline constexpr char 组合框_鼠标操作[] = "组合框_鼠标操作";      // also in 高级脚本编辑器
inline constexpr char 编辑框_延时[] = "编辑框_延时";              // also in 高级脚本编辑器
inline constexpr char 组合框_键盘操作[] = "组合框_键盘操作";      // also in 高级脚本编辑器
inline constexpr char 编辑框_发送文本[] = "编辑框_发送文本";      // also in 高级脚本编辑器
inline constexpr char 组合框_按键类[] = "组合框_按键类";          // also in 高级脚本编辑器
inline constexpr char 组合框_控制[] = "组合框_控制";              // also in 高级脚本编辑器
inline constexpr char 组合框_控制2[] = "组合框_控制2";            // also in 高级脚本编辑器
inline constexpr char 按钮_插入[] = "按钮_插入";                  // also in 高级脚本编辑器
inline constexpr char 按钮_向后插入[] = "按钮_向后插入";          // also in 高级脚本编辑器
inline constexpr char 按钮_删除单行脚本[] = "按钮_删除单行脚本";  // also in 高级脚本编辑器
inline constexpr char 按钮_保存脚本[] = "按钮_保存脚本";          // also in 高级脚本编辑器
inline constexpr char 按钮_清空选项[] = "按钮_清空选项";          // also in 高级脚本编辑器
inline constexpr char 按钮_清除脚本[] = "按钮_清除脚本";          // also in 高级脚本编辑器
inline constexpr char 按钮_导入编辑脚本[] = "按钮_导入编辑脚本";  // also in 高级脚本编辑器
inline constexpr char 按钮_高级脚本编辑器[] = "按钮_高级脚本编辑器";
inline constexpr char 按钮_单步调试[] = "按钮_单步调试";              // also in 高级脚本编辑器
inline constexpr char 超级列表框_脚本编辑[] = "超级列表框_脚本编辑";  // also in 高级脚本编辑器
inline constexpr char 超级列表框_子脚本[] = "超级列表框_子脚本";
inline constexpr char 组合框_鼠标模式[] = "组合框_鼠标模式";
inline constexpr char 标签2[] = "标签2";  // also in 放大镜窗口, 快捷键窗口, 高级脚本编辑器, 截图工具
inline constexpr char 组合框_键盘模式[] = "组合框_键盘模式";
inline constexpr char 组合框_色图模式[] = "组合框_色图模式";
inline constexpr char 组合框_文本模式[] = "组合框_文本模式";
inline constexpr char 按钮_自动图色模式[] = "按钮_自动图色模式";
inline constexpr char 按钮_测试[] = "按钮_测试";
inline constexpr char 图片框_测试[] = "图片框_测试";
inline constexpr char 编辑框_测试X[] = "编辑框_测试X";
inline constexpr char 编辑框_测试Y[] = "编辑框_测试Y";
inline constexpr char 组合框_测试键盘操作[] = "组合框_测试键盘操作";
inline constexpr char 编辑框2[] = "编辑框2";
inline constexpr char 编辑框_找色相似度[] = "编辑框_找色相似度";
inline constexpr char 编辑框_找图相似度[] = "编辑框_找图相似度";
inline constexpr char 编辑框_方向[] = "编辑框_方向";
inline constexpr char 编辑框_左上X[] = "编辑框_左上X";
inline constexpr char 编辑框_左上Y[] = "编辑框_左上Y";
inline constexpr char 编辑框_右下X[] = "编辑框_右下X";
inline constexpr char 编辑框_右下Y[] = "编辑框_右下Y";
inline constexpr char 编辑框_条件间延时[] = "编辑框_条件间延时";
inline constexpr char 选择框_保护盾[] = "选择框_保护盾";
inline constexpr char 按钮_快捷键设置[] = "按钮_快捷键设置";
inline constexpr char 按钮_高级脚本编辑器1[] = "按钮_高级脚本编辑器1";
inline constexpr char 按钮_截图[] = "按钮_截图";  // also in 截图工具
inline constexpr char 按钮1[] = "按钮1";          // also in 高级脚本编辑器
inline constexpr char 标签39[] = "标签39";        // also in 高级脚本编辑器
inline constexpr char 标签_状态[] = "标签_状态";
inline constexpr char 通用对话框1[] = "通用对话框1";  // also in 高级脚本编辑器

// 放大镜窗口: The magnifier.
inline constexpr char 画板_放大[] = "画板_放大";
inline constexpr char 图片框_放大色彩[] = "图片框_放大色彩";
inline constexpr char 标签_当前颜色[] = "标签_当前颜色";  // also in 调试信息窗口
inline constexpr char 标签_坐标[] = "标签_坐标";
inline constexpr char 标签_坐标2[] = "标签_坐标2";

// 快捷键窗口: The hotkey window.
inline constexpr char 组合框_全停快捷功能键[] = "组合框_全停快捷功能键";
inline constexpr char 编辑框_全停主热键[] = "编辑框_全停主热键";
inline constexpr char 组合框_脚本快捷功能键[] = "组合框_脚本快捷功能键";
inline constexpr char 编辑框_脚本主热键[] = "编辑框_脚本主热键";
inline constexpr char 组合框_找色快捷功能键[] = "组合框_找色快捷功能键";
inline constexpr char 编辑框_找色主热键[] = "编辑框_找色主热键";
inline constexpr char 组合框_找图快捷功能键[] = "组合框_找图快捷功能键";
inline constexpr char 编辑框_找图主热键[] = "编辑框_找图主热键";
inline constexpr char 组合框_脚本调试快捷键[] = "组合框_脚本调试快捷键";
inline constexpr char 编辑框_脚本调试主热键[] = "编辑框_脚本调试主热键";
inline constexpr char 组合框_高级脚本调试快捷键[] = "组合框_高级脚本调试快捷键";
inline constexpr char 编辑框_高级脚本调试主热键[] = "编辑框_高级脚本调试主热键";
inline constexpr char 按钮_快捷键保存[] = "按钮_快捷键保存";
inline constexpr char 按钮_快捷键关闭[] = "按钮_快捷键关闭";

// 高级脚本编辑器: The advanced script editor.
inline constexpr char 组合框_组合功能键[] = "组合框_组合功能键";
inline constexpr char 组合框_组合键键盘[] = "组合框_组合键键盘";
inline constexpr char 编辑框_执行子脚本[] = "编辑框_执行子脚本";
inline constexpr char 编辑框_脚本次[] = "编辑框_脚本次";
inline constexpr char 按钮_加入脚本浏览[] = "按钮_加入脚本浏览";
inline constexpr char 选择框_激活窗口[] = "选择框_激活窗口";
inline constexpr char 选择框_脚本颜色判断[] = "选择框_脚本颜色判断";
inline constexpr char 编辑框_脚本颜色判断[] = "编辑框_脚本颜色判断";
inline constexpr char 组合框_脚本满足[] = "组合框_脚本满足";
inline constexpr char 组合框_跳转_子脚本[] = "组合框_跳转_子脚本";
inline constexpr char 编辑框_跳转_脚本名[] = "编辑框_跳转_脚本名";
inline constexpr char 按钮_浏览[] = "按钮_浏览";
inline constexpr char 选择框_脚本找图[] = "选择框_脚本找图";
inline constexpr char 编辑框_脚本颜色判断1[] = "编辑框_脚本颜色判断1";
inline constexpr char 编辑框_找图范围[] = "编辑框_找图范围";
inline constexpr char 编辑框_相识度[] = "编辑框_相识度";
inline constexpr char 组合框_脚本满足1[] = "组合框_脚本满足1";
inline constexpr char 组合框_跳转_子脚本1[] = "组合框_跳转_子脚本1";
inline constexpr char 编辑框_跳转_脚本名1[] = "编辑框_跳转_脚本名1";
inline constexpr char 按钮_浏览1[] = "按钮_浏览1";
inline constexpr char 外形框_找图鼠标操作[] = "外形框_找图鼠标操作";
inline constexpr char 组合框_找图鼠标操作[] = "组合框_找图鼠标操作";
inline constexpr char 按钮_调试[] = "按钮_调试";
inline constexpr char 按钮_上移脚本[] = "按钮_上移脚本";
inline constexpr char 按钮_下移脚本[] = "按钮_下移脚本";
inline constexpr char 按钮_截图工具[] = "按钮_截图工具";
inline constexpr char 编辑框_脚本内容[] = "编辑框_脚本内容";

// 全屏窗口: The full-screen still of the colour picker.
inline constexpr char 图片框_全屏[] = "图片框_全屏";

// 截图工具: The screenshot tool.
inline constexpr char 画板1[] = "画板1";  // also in 选择框窗口
inline constexpr char 按钮_放大镜[] = "按钮_放大镜";
inline constexpr char 按钮_图片编辑[] = "按钮_图片编辑";
inline constexpr char 按钮_保存图片[] = "按钮_保存图片";
inline constexpr char 编辑框_范围[] = "编辑框_范围";
inline constexpr char 标签_制作透明图片进度[] = "标签_制作透明图片进度";
inline constexpr char 画板3[] = "画板3";
inline constexpr char 组合框_相识度[] = "组合框_相识度";
inline constexpr char 选择框_多色[] = "选择框_多色";
inline constexpr char 单选框1[] = "单选框1";
inline constexpr char 单选框2[] = "单选框2";
inline constexpr char 单选框3[] = "单选框3";
inline constexpr char 按钮_保存图片1[] = "按钮_保存图片1";
inline constexpr char 编辑框_图片名称[] = "编辑框_图片名称";
inline constexpr char 画板2[] = "画板2";
inline constexpr char 透明标签_透明图片提示[] = "透明标签_透明图片提示";

// 调试信息窗口: The debug window.
inline constexpr char 图片框_当前色[] = "图片框_当前色";
inline constexpr char 选择框_显示图片[] = "选择框_显示图片";
inline constexpr char 图片框_找到的图[] = "图片框_找到的图";
inline constexpr char 编辑框_日志[] = "编辑框_日志";

// The condition rows of the two monitor pages: condition n (1 to kConditionCount) of a monitor
// holds one control of each part, named kind + the monitor's word + purpose + n, such as
// 编辑框_找色触发条件1 or 选择框_找图执行脚本4. The tables and the code build them here alike.
enum class MonitorPage { kColour, kPicture };
enum class ConditionPart {
  kTick,          // 选择框_…条件n: the condition is in use
  kTrigger,       // 编辑框_…触发条件n: the point and colour, or the pictures
  kOutcome,       // 组合框_…条件n: met or not met
  kActLabel,      // 标签_…执行n
  kMouseTick,     // 选择框_…鼠标触发n
  kMouseAction,   // 组合框_…鼠标触发n
  kKeyTick,       // 选择框_…键盘触发n
  kKeyAction,     // 组合框_…键盘触发n
  kScriptTick,    // 选择框_…执行脚本n
  kScriptName,    // 编辑框_…脚本名n
  kScriptBrowse,  // 按钮_…条件脚本n
  kLoopLabel,     // 标签_…循环n
  kLoopAmount,    // 编辑框_…循环n
  kLoopUnit,      // 组合框_…脚本单位n
};

inline constexpr int kConditionCount = 4;
inline constexpr MonitorPage kMonitorPages[] = {MonitorPage::kColour, MonitorPage::kPicture};
// Each monitor's word in its control names, settings sections and texts, in the order of MonitorPage.
inline constexpr const char* kMonitorWords[] = {"找色", "找图"};

// The two fixed pieces of each part's name, in the order of ConditionPart.
struct ConditionPartName {
  ConditionPart part;
  const char* kind;
  const char* purpose;
};
inline constexpr ConditionPartName kConditionPartNames[] = {
    {ConditionPart::kTick, "选择框_", "条件"},           {ConditionPart::kTrigger, "编辑框_", "触发条件"},
    {ConditionPart::kOutcome, "组合框_", "条件"},        {ConditionPart::kActLabel, "标签_", "执行"},
    {ConditionPart::kMouseTick, "选择框_", "鼠标触发"},  {ConditionPart::kMouseAction, "组合框_", "鼠标触发"},
    {ConditionPart::kKeyTick, "选择框_", "键盘触发"},    {ConditionPart::kKeyAction, "组合框_", "键盘触发"},
    {ConditionPart::kScriptTick, "选择框_", "执行脚本"}, {ConditionPart::kScriptName, "编辑框_", "脚本名"},
    {ConditionPart::kScriptBrowse, "按钮_", "条件脚本"}, {ConditionPart::kLoopLabel, "标签_", "循环"},
    {ConditionPart::kLoopAmount, "编辑框_", "循环"},     {ConditionPart::kLoopUnit, "组合框_", "脚本单位"},
};

inline const char* MonitorWord(MonitorPage monitor) { return kMonitorWords[static_cast<int>(monitor)]; }
// The name of `part` of condition `n` of `monitor`; throws std::out_of_range for an n outside
// 1 to kConditionCount, which no table holds.
std::string ConditionControl(MonitorPage monitor, ConditionPart part, int n);

}  // namespace qs::control
