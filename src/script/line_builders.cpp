/*
 * Assembles script lines by joining a fixed prefix, the given texts and the separators between
 * them. The texts go in exactly as passed, with no check or escaping, so a "|" inside one counts
 * as a field separator when the line is read. The prefixes and separators must stay in step with
 * the readers of these lines, such as those for colour checks and find-picture steps.
 */
#include "script/line_builders.h"

namespace qs {
namespace {

std::string Join(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text += part;
  return text;
}

}  // namespace

std::string BuildMoveLine(std::string_view x, std::string_view y) { return Join({"移动:", x, ",", y}); }

std::string BuildMouseLine(std::string_view action) { return Join({"鼠标:", action}); }

std::string BuildCombinationLine(std::string_view modifier, std::string_view key) {
  return Join({"组合键:", modifier, "+", key});
}

std::string BuildKeyboardLine(std::string_view key, std::string_view action) {
  return Join({"键盘:", key, "|", action});
}

std::string BuildTextLine(std::string_view text) { return Join({"文本:", text}); }

std::string BuildDelayLine(std::string_view milliseconds) { return Join({"延时:", milliseconds}); }

std::string BuildControlLine(std::string_view word, std::string_view choice) { return Join({word, ":", choice}); }

std::string BuildPauseLine(std::string_view word, std::string_view choice) { return BuildControlLine(word, choice); }

std::string BuildAlarmLine(std::string_view choice) { return BuildControlLine("报警", choice); }

// The count is followed by "次": "a.txt" and "3" give "执行子脚本:a.txt|3次".
std::string BuildSubScriptLine(std::string_view file, std::string_view count) {
  return Join({"执行子脚本:", file, "|", count, "次"});
}

std::string BuildActivateLine(std::string_view name_box) { return Join({"激活窗口:", name_box}); }

// The first part already holds "x,y|colour", so the four parts make the five fields
// ReadColourCheckOperand needs.
std::string BuildColourCheckLine(std::string_view point_colour, std::string_view outcome, std::string_view action,
                                 std::string_view argument) {
  return Join({"颜色判断:", point_colour, "|", outcome, "|", action, "|", argument});
}

// The region is one text, "x1,y1,x2,y2". An empty argument leaves the line ending in "|", which
// ReadFindPictureOperand accepts.
std::string BuildFindPictureLine(std::string_view pictures, std::string_view region, std::string_view similarity,
                                 std::string_view outcome, std::string_view action, std::string_view argument) {
  return Join({"寻找图片:(", pictures, ")|", region, "|", similarity, "|", outcome, "|", action, "|", argument});
}

// Makes the argument for BuildFindPictureLine in the form ReadPictureMouseAction takes apart:
// "左键单击", "3" and "-2" give "左键单击(偏移3,-2)".
std::string BuildPictureMouseArgument(std::string_view action, std::string_view dx, std::string_view dy) {
  return Join({action, "(偏移", dx, ",", dy, ")"});
}

}  // namespace qs
