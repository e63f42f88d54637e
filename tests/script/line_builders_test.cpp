/*
 * Checks that the line builders and the script parser agree. Each case builds a line, compares it
 * with the exact text expected, parses it, and turns the parsed operand back into field texts
 * through FieldsOf. The expected fields are what the parser gives back, which differs from the
 * builder's arguments where the parser normalises a value. The last test shows where the round
 * trip loses text.
 */
#include "script/line_builders.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "script/script_line.h"
#include "support/number_text.h"

namespace qs {
namespace {

// The fields a parsed line gives back, in the order its builder takes them.
std::vector<std::string> FieldsOf(const ScriptStep& step) {
  // There is one overload for each operand type and no catch-all, so an operand type added to the
  // variant stops this from compiling until it is handled here.
  struct Visitor {
    // Marker texts no case expects, so a line the parser does not take shows up as a readable
    // mismatch.
    std::vector<std::string> operator()(std::monostate) const { return {"<unknown>"}; }
    std::vector<std::string> operator()(const MalformedOperand&) const { return {"<malformed>"}; }
    std::vector<std::string> operator()(const MoveOperand& m) const {
      return {std::to_string(m.x), std::to_string(m.y)};
    }
    std::vector<std::string> operator()(const MouseOperand& m) const { return {m.name}; }
    // Gives the names as parsed, with display forms already mapped: "Enter(回车)" comes back as
    // "Enter".
    std::vector<std::string> operator()(const CombinationOperand& c) const {
      return {c.held.key_name, c.pressed.key_name};
    }
    std::vector<std::string> operator()(const KeyOperand& k) const { return {k.key_name, k.action}; }
    std::vector<std::string> operator()(const TextOperand& t) const { return {t.text}; }
    std::vector<std::string> operator()(const DelayOperand& d) const { return {std::to_string(d.milliseconds)}; }
    std::vector<std::string> operator()(const PauseOperand& p) const { return {p.resume ? "恢复" : "暂停"}; }
    // An endless alarm is parsed as count 0, so "无限次" reads back as "0".
    std::vector<std::string> operator()(const AlarmOperand& a) const { return {std::to_string(a.count)}; }
    std::vector<std::string> operator()(const SubScriptOperand& s) const { return {s.file, std::to_string(s.passes)}; }
    // The window name is not given back as a field, so for these lines only the built text and the
    // kind are checked.
    std::vector<std::string> operator()(const ActivateOperand&) const { return {}; }
    // Joins point and colour as "120,85|FF8800", because the builder takes them as a single
    // argument although the parser splits them.
    std::vector<std::string> operator()(const ColourCheckOperand& c) const {
      return {std::to_string(c.point.x) + "," + std::to_string(c.point.y) + "|" + c.point.colour, c.outcome, c.action,
              c.argument};
    }
    // Puts the four corner numbers back into the one area text the builder takes. The similarity
    // is parsed as a number, so it has to be turned into text again for the comparison.
    std::vector<std::string> operator()(const FindPictureOperand& f) const {
      return {
          f.pictures,
          std::to_string(f.x1) + "," + std::to_string(f.y1) + "," + std::to_string(f.x2) + "," + std::to_string(f.y2),
          test::NumberText(f.similarity),
          f.outcome,
          f.action,
          f.argument};
    }
  };
  return std::visit(Visitor{}, step.parsed);
}

// One built line with its expected text, kind and parsed fields. The builder runs while the table
// is being filled, so the loop only compares.
struct BuildCase {
  std::string built;
  std::string line;  // exactly as the editors write it
  LineKind kind;
  std::vector<std::string> fields;  // what parsing the line gives back
};

TEST(LineBuilders, BuildTheEditorsLinesAndParseBackToTheirFields) {
  using V = std::vector<std::string>;
  // Some fields change on the way. An empty key action stays empty in the line but reads back as
  // "按下", and "3" passes become "3次" in the line and "3" again after parsing. An empty last
  // argument is kept as an empty field, leaving the line ending in its separator.
  const std::vector<BuildCase> cases = {
      {BuildMoveLine("100", "200"), "移动:100,200", LineKind::Move, V{"100", "200"}},
      {BuildMoveLine("-5", "0"), "移动:-5,0", LineKind::Move, V{"-5", "0"}},
      {BuildMouseLine("左键单击"), "鼠标:左键单击", LineKind::Mouse, V{"左键单击"}},
      {BuildMouseLine("右键弹起"), "鼠标:右键弹起", LineKind::Mouse, V{"右键弹起"}},
      {BuildCombinationLine("Ctrl", "A"), "组合键:Ctrl+A", LineKind::Combination, V{"Ctrl", "A"}},
      {BuildCombinationLine("Shift", "Enter(回车)"), "组合键:Shift+Enter(回车)", LineKind::Combination,
       V{"Shift", "Enter"}},
      {BuildCombinationLine("Alt", ";"), "组合键:Alt+;", LineKind::Combination, V{"Alt", ";"}},
      {BuildKeyboardLine("A", "按住"), "键盘:A|按住", LineKind::Keyboard, V{"A", "按住"}},
      {BuildKeyboardLine("F12", "松开"), "键盘:F12|松开", LineKind::Keyboard, V{"F12", "松开"}},
      {BuildKeyboardLine("Up(↑)", ""), "键盘:Up(↑)|", LineKind::Keyboard, V{"Up", "按下"}},
      {BuildTextLine("你好，青梭"), "文本:你好，青梭", LineKind::Text, V{"你好，青梭"}},
      {BuildDelayLine("500"), "延时:500", LineKind::Delay, V{"500"}},
      {BuildPauseLine("找色", "暂停"), "找色:暂停", LineKind::ColourPause, V{"暂停"}},
      {BuildPauseLine("找图", "恢复"), "找图:恢复", LineKind::PicturePause, V{"恢复"}},
      {BuildControlLine("找色", "恢复"), "找色:恢复", LineKind::ColourPause, V{"恢复"}},
      {BuildAlarmLine("5次"), "报警:5次", LineKind::Alarm, V{"5"}},
      {BuildAlarmLine("无限次"), "报警:无限次", LineKind::Alarm, V{"0"}},
      {BuildSubScriptLine("打怪.txt", "3"), "执行子脚本:打怪.txt|3次", LineKind::SubScript, V{"打怪.txt", "3"}},
      {BuildActivateLine("打怪.txt"), "激活窗口:打怪.txt", LineKind::ActivateWindow, V{}},
      {BuildActivateLine(""), "激活窗口:", LineKind::ActivateWindow, V{}},
      {BuildColourCheckLine("120,85|FF8800", "满足", "跳转到", "12"), "颜色判断:120,85|FF8800|满足|跳转到|12",
       LineKind::ColourCheck, V{"120,85|FF8800", "满足", "跳转到", "12"}},
      {BuildColourCheckLine("0,0|000000", "不满足", "执行子脚本", "打怪.txt"),
       "颜色判断:0,0|000000|不满足|执行子脚本|打怪.txt", LineKind::ColourCheck,
       V{"0,0|000000", "不满足", "执行子脚本", "打怪.txt"}},
      {BuildFindPictureLine("物品图片.bmp", "0,0,800,600", "0.9", "找到", "鼠标操作",
                            BuildPictureMouseArgument("左键单击", "10", "10")),
       "寻找图片:(物品图片.bmp)|0,0,800,600|0.9|找到|鼠标操作|左键单击(偏移10,10)", LineKind::FindPicture,
       V{"物品图片.bmp", "0,0,800,600", "0.9", "找到", "鼠标操作", "左键单击(偏移10,10)"}},
      {BuildFindPictureLine("a.bmp|b.bmp", "10,20,30,40", "1", "没找到", "跳转到", "12行"),
       "寻找图片:(a.bmp|b.bmp)|10,20,30,40|1|没找到|跳转到|12行", LineKind::FindPicture,
       V{"a.bmp|b.bmp", "10,20,30,40", "1", "没找到", "跳转到", "12行"}},
      {BuildFindPictureLine("a.bmp", "0,0,800,600", "0.9", "找到", "执行子脚本", ""),
       "寻找图片:(a.bmp)|0,0,800,600|0.9|找到|执行子脚本|", LineKind::FindPicture,
       V{"a.bmp", "0,0,800,600", "0.9", "找到", "执行子脚本", ""}},
  };
  for (const BuildCase& c : cases) {
    SCOPED_TRACE(c.line);
    // Checked apart from the parsing: a builder and a parser that changed together would still
    // agree with each other, but stored scripts need this exact text.
    EXPECT_EQ(c.built, c.line);
    const ScriptStep step = ParseScriptLine(c.built);
    EXPECT_EQ(step.kind, c.kind);
    EXPECT_EQ(FieldsOf(step), c.fields);
  }
}

TEST(LineBuilders, PictureMouseArgumentReadsBackItsActionAndOffset) {
  // The argument nests inside the last field of the picture line, so its own comma and brackets
  // must not be taken for separators of the line. The offset -3,7 has to come back as signed
  // numbers.
  const std::string argument = BuildPictureMouseArgument("右键单击", "-3", "7");
  EXPECT_EQ(argument, "右键单击(偏移-3,7)");
  const ScriptStep step =
      ParseScriptLine(BuildFindPictureLine("a.bmp", "0,0,1,1", "0.9", "找到", "鼠标操作", argument));
  const auto& find = std::get<FindPictureOperand>(step.parsed);
  EXPECT_EQ(find.kind, PictureAction::Mouse);
  EXPECT_EQ(find.mouse.button.action, MouseAction::RightClick);
  EXPECT_EQ(find.mouse.dx, -3);
  EXPECT_EQ(find.mouse.dy, 7);
}

// Separators inside a field cut it short: the builders do not escape, as stored scripts never did.
TEST(LineBuilders, SeparatorsInsideAFieldDoNotSurviveTheRoundTrip) {
  // The line is "文本:时间:12", and the second colon ends the text, so "12" is lost.
  EXPECT_EQ(std::get<TextOperand>(ParseScriptLine(BuildTextLine("时间:12")).parsed).text, "时间");
  // The line is "执行子脚本:a|b.txt|2次". The first bar ends the file name, which leaves "a".
  EXPECT_EQ(std::get<SubScriptOperand>(ParseScriptLine(BuildSubScriptLine("a|b.txt", "2")).parsed).file, "a");
}

}  // namespace
}  // namespace qs
