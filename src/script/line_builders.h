#pragma once

#include <string>
#include <string_view>

namespace qs {

// The lines the step editors write, built from their fields' texts. ParseScriptLine reads
// each back into the same fields, as long as no field holds a character that separates
// fields in its line (":" anywhere but in a combination, "|" inside a field, "," inside a
// point, ")" inside picture names).

std::string BuildMoveLine(std::string_view x, std::string_view y);                  // 移动:x,y
std::string BuildMouseLine(std::string_view action);                                // 鼠标:左键单击
std::string BuildCombinationLine(std::string_view modifier, std::string_view key);  // 组合键:Ctrl+A
// The action may be empty; the runner then presses the key.
std::string BuildKeyboardLine(std::string_view key, std::string_view action);  // 键盘:A|按住
std::string BuildTextLine(std::string_view text);                              // 文本:你好
std::string BuildDelayLine(std::string_view milliseconds);                     // 延时:500
// Control word ("找色", "找图" or "报警") ":" choice ("暂停"/"恢复", or "1次" ... "无限次").
std::string BuildControlLine(std::string_view word, std::string_view choice);
std::string BuildPauseLine(std::string_view word, std::string_view choice);     // 找色:暂停, 找图:恢复
std::string BuildAlarmLine(std::string_view choice);                            // 报警:5次
std::string BuildSubScriptLine(std::string_view file, std::string_view count);  // 执行子脚本:打怪.txt|3次
std::string BuildActivateLine(std::string_view name_box);                       // 激活窗口:...
// 颜色判断:120,85|FF8800|满足|跳转到|12
std::string BuildColourCheckLine(std::string_view point_colour, std::string_view outcome, std::string_view action,
                                 std::string_view argument);
// 寻找图片:(物品图片.bmp)|0,0,800,600|0.9|找到|鼠标操作|左键单击(偏移10,10)
std::string BuildFindPictureLine(std::string_view pictures, std::string_view region, std::string_view similarity,
                                 std::string_view outcome, std::string_view action, std::string_view argument);
// The argument of a find-picture mouse action: 左键单击(偏移10,10).
std::string BuildPictureMouseArgument(std::string_view action, std::string_view dx, std::string_view dy);

}  // namespace qs
