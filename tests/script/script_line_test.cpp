/*
 * Pins how ParseScriptLine splits a line into its kind, its raw operand and a parsed value. The
 * parsed value is a variant, so a visitor turns whichever alternative it holds into one string; a
 * table can then state the whole result, and a wrong alternative shows up as different text.
 * Smaller tests call the neighbouring helpers directly: keywords of kinds, key names with their
 * codes, mouse actions with offsets, and a point with its colour.
 */
#include "script/script_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/branch_operands.h"
#include "support/number_text.h"

namespace qs {
namespace {

// Puts the text as written before the equals sign and what was read from it after: "Enter(回车)|按下"
// gives "Enter(回车)|按下=Enter,13,按下". A name that is no known key keeps its text and shows code 0.
std::string Describe(const KeyOperand& key) {
  return key.text + "=" + key.key_name + "," + std::to_string(key.code) + "," + key.action;
}

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// an action is added. None leaves the switch and shares the final return with values outside the
// enumeration.
std::string MouseName(MouseAction action) {
  switch (action) {
    case MouseAction::LeftClick:
      return "left-click";
    case MouseAction::LeftDoubleClick:
      return "left-double";
    case MouseAction::LeftDown:
      return "left-down";
    case MouseAction::LeftUp:
      return "left-up";
    case MouseAction::RightClick:
      return "right-click";
    case MouseAction::RightDown:
      return "right-down";
    case MouseAction::RightUp:
      return "right-up";
    case MouseAction::None:
      break;
  }
  return "none";
}

// "none" covers an action word that is not recognised, such as 飞走, as well as an empty one.
std::string PictureKind(PictureAction kind) {
  switch (kind) {
    case PictureAction::Jump:
      return "jump";
    case PictureAction::SubScript:
      return "sub";
    case PictureAction::Mouse:
      return "mouse";
    case PictureAction::None:
      break;
  }
  return "none";
}

// One text per parsed operand, so a table can state every field at once.
std::string Describe(const ScriptStep& step) {
  // std::visit must be able to call this for every alternative of the variant, so a new operand
  // type needs an overload here. The monostate text "-" marks a line of unknown kind, which
  // carries no parsed operand.
  struct Visitor {
    std::string operator()(std::monostate) const { return "-"; }
    // The brackets show the raw operand beside the numbers, so "100,abc" can be seen to have
    // become 100,0.
    std::string operator()(const MoveOperand& m) const {
      return "move " + std::to_string(m.x) + "," + std::to_string(m.y) + " [" + m.text + "]";
    }
    std::string operator()(const MouseOperand& m) const { return "mouse " + m.name + "=" + MouseName(m.action); }
    std::string operator()(const KeyOperand& k) const { return "key " + Describe(k); }
    // The first key is held around the second: Ctrl+A holds Ctrl, presses A and releases Ctrl.
    // Without a plus sign the middle key is empty with code 0, and the lone key is held and
    // released.
    std::string operator()(const CombinationOperand& c) const {
      return "combination " + Describe(c.held) + " + " + Describe(c.pressed) + " + " + Describe(c.released);
    }
    std::string operator()(const TextOperand& t) const { return "text " + t.text; }
    std::string operator()(const DelayOperand& d) const { return "delay " + std::to_string(d.milliseconds); }
    std::string operator()(const PauseOperand& p) const { return p.resume ? "resume" : "pause"; }
    std::string operator()(const AlarmOperand& a) const { return "alarm " + std::to_string(a.count); }
    std::string operator()(const SubScriptOperand& s) const { return "sub " + s.file + "," + std::to_string(s.passes); }
    std::string operator()(const ActivateOperand&) const { return "activate"; }
    // Each word is followed by the flag it was read as, which exposes the fallbacks: the outcome
    // 其他 counts as no match and the action 别的 as a sub-script.
    std::string operator()(const ColourCheckOperand& c) const {
      return "check " + std::to_string(c.point.x) + "," + std::to_string(c.point.y) + " " + c.point.colour + " " +
             c.outcome + (c.when_matched ? "(match)" : "(no match)") + " " + c.action + (c.jump ? "(jump)" : "(sub)") +
             " " + c.argument + "=" + std::to_string(c.target_line);
    }
    // The target line and the mouse part are printed for each action, so a value that leaks into
    // the wrong one is noticed. A jump to 12行 shows =12 with none+0,0, a mouse action shows =0
    // with its button and offsets.
    std::string operator()(const FindPictureOperand& f) const {
      return "find " + f.pictures + " " + std::to_string(f.x1) + "," + std::to_string(f.y1) + "," +
             std::to_string(f.x2) + "," + std::to_string(f.y2) + " " + test::NumberText(f.similarity) + " " +
             f.outcome + (f.when_found ? "(found)" : "(not found)") + " " + f.action + "(" + PictureKind(f.kind) +
             ") [" + f.argument + "]=" + std::to_string(f.target_line) + " " + MouseName(f.mouse.button.action) + "+" +
             std::to_string(f.mouse.dx) + "," + std::to_string(f.mouse.dy);
    }
    // Unlike "-", this means that the keyword is known but its operand does not have the needed
    // shape.
    std::string operator()(const MalformedOperand&) const { return "malformed"; }
  };
  return std::visit(Visitor{}, step.parsed);
}

// Here operand is the raw text after the colon and parsed is the string Describe makes of the
// step.
struct LineCase {
  std::string line;
  LineKind kind;
  std::string operand;
  std::string parsed;
};

// The cases separate bad shape from bad values. A missing comma, bar or parenthesis makes a move,
// colour check or picture search malformed, whereas an unreadable number becomes 0 and an unknown
// word falls back to a default.
TEST(ScriptLine, ParsesEveryKind) {
  // Numbers are read from the front and cut towards zero: -5.7 gives -5, 500毫秒 gives 500, abc
  // gives 0. An alarm count also skips leading text, so 共1.5次 gives 1. A second colon ends a text
  // operand, as 文本:时间:12 keeps only 时间, but not a key combination, where ;:x stays whole. A line
  // without a known keyword still reports what follows its colon as operand, if it has one.
  const std::vector<LineCase> cases = {
      {"移动:100,200", LineKind::Move, "100,200", "move 100,200 [100,200]"},
      {"移动:100,abc", LineKind::Move, "100,abc", "move 100,0 [100,abc]"},
      {"移动:-5.7,3,9", LineKind::Move, "-5.7,3,9", "move -5,3 [-5.7,3,9]"},
      {"移动:,", LineKind::Move, ",", "move 0,0 [,]"},
      {"移动:100", LineKind::Move, "100", "malformed"},
      {"移动:", LineKind::Move, "", "malformed"},
      {"鼠标:左键单击", LineKind::Mouse, "左键单击", "mouse 左键单击=left-click"},
      {"鼠标:左键双击", LineKind::Mouse, "左键双击", "mouse 左键双击=left-double"},
      {"鼠标:左键按下", LineKind::Mouse, "左键按下", "mouse 左键按下=left-down"},
      {"鼠标:左键弹起", LineKind::Mouse, "左键弹起", "mouse 左键弹起=left-up"},
      {"鼠标:右键单击", LineKind::Mouse, "右键单击", "mouse 右键单击=right-click"},
      {"鼠标:右键按下", LineKind::Mouse, "右键按下", "mouse 右键按下=right-down"},
      {"鼠标:右键弹起", LineKind::Mouse, "右键弹起", "mouse 右键弹起=right-up"},
      {"鼠标:中键单击", LineKind::Mouse, "中键单击", "mouse 中键单击=none"},
      {"鼠标:", LineKind::Mouse, "", "mouse =none"},
      {"组合键:Ctrl+A", LineKind::Combination, "Ctrl+A",
       "combination Ctrl|按住=Ctrl,17,按住 + A|按下=A,65,按下 + Ctrl|松开=Ctrl,17,松开"},
      {"组合键:A", LineKind::Combination, "A", "combination A|按住=A,65,按住 + |按下=,0,按下 + A|松开=A,65,松开"},
      {"组合键:Shift+Enter(回车)", LineKind::Combination, "Shift+Enter(回车)",
       "combination Shift|按住=Shift,16,按住 + Enter(回车)|按下=Enter,13,按下 + Shift|松开=Shift,16,松开"},
      {"组合键:Ctrl+;:x", LineKind::Combination, "Ctrl+;:x",
       "combination Ctrl|按住=Ctrl,17,按住 + ;:x|按下=;:x,0,按下 + Ctrl|松开=Ctrl,17,松开"},
      {"键盘:A|按住", LineKind::Keyboard, "A|按住", "key A|按住=A,65,按住"},
      {"键盘:A|松开|x", LineKind::Keyboard, "A|松开|x", "key A|松开|x=A,65,松开"},
      {"键盘:A", LineKind::Keyboard, "A", "key A=A,65,按下"},
      {"键盘:A|", LineKind::Keyboard, "A|", "key A|=A,65,按下"},
      {"键盘:Enter(回车)", LineKind::Keyboard, "Enter(回车)", "key Enter(回车)=Enter,13,按下"},
      {"键盘:back", LineKind::Keyboard, "back", "key back=back,0,按下"},
      {"键盘:", LineKind::Keyboard, "", "key =,0,按下"},
      {"文本:你好", LineKind::Text, "你好", "text 你好"},
      {"文本:时间:12", LineKind::Text, "时间", "text 时间"},
      {"延时:1.9", LineKind::Delay, "1.9", "delay 1"},
      {"延时:-5", LineKind::Delay, "-5", "delay -5"},
      {"延时:500毫秒", LineKind::Delay, "500毫秒", "delay 500"},
      {"延时:", LineKind::Delay, "", "delay 0"},
      {"找色:暂停", LineKind::ColourPause, "暂停", "pause"},
      {"找色:恢复", LineKind::ColourPause, "恢复", "resume"},
      {"找图:恢复", LineKind::PicturePause, "恢复", "resume"},
      {"找图:恢复 ", LineKind::PicturePause, "恢复 ", "pause"},
      {"报警:5次", LineKind::Alarm, "5次", "alarm 5"},
      {"报警:无限次", LineKind::Alarm, "无限次", "alarm 0"},
      {"报警:2", LineKind::Alarm, "2", "alarm 2"},
      {"报警:共1.5次", LineKind::Alarm, "共1.5次", "alarm 1"},
      {"执行子脚本:打怪.txt|3次", LineKind::SubScript, "打怪.txt|3次", "sub 打怪.txt,3"},
      {"执行子脚本:打怪.txt", LineKind::SubScript, "打怪.txt", "sub 打怪.txt,0"},
      {"颜色判断:120,85|FF8800|满足|跳转到|12", LineKind::ColourCheck, "120,85|FF8800|满足|跳转到|12",
       "check 120,85 FF8800 满足(match) 跳转到(jump) 12=12"},
      {"颜色判断:1.9,-2|ff8800|不满足|执行子脚本|打怪.txt|多余", LineKind::ColourCheck,
       "1.9,-2|ff8800|不满足|执行子脚本|打怪.txt|多余",
       "check 1,-2 ff8800 不满足(no match) 执行子脚本(sub) 打怪.txt=0"},
      {"颜色判断:1,2|FF0000|其他|别的|12行", LineKind::ColourCheck, "1,2|FF0000|其他|别的|12行",
       "check 1,2 FF0000 其他(no match) 别的(sub) 12行=12"},
      {"颜色判断:1,2|||", LineKind::ColourCheck, "1,2|||", "malformed"},
      {"颜色判断:120,85|FF8800|满足|跳转到", LineKind::ColourCheck, "120,85|FF8800|满足|跳转到", "malformed"},
      {"颜色判断:12085|FF8800|满足|跳转到|3", LineKind::ColourCheck, "12085|FF8800|满足|跳转到|3", "malformed"},
      {"颜色判断:1,2,FF0000", LineKind::ColourCheck, "1,2,FF0000", "malformed"},
      {"激活窗口:记事本", LineKind::ActivateWindow, "记事本", "activate"},
      {"激活窗口:", LineKind::ActivateWindow, "", "activate"},
      {"寻找图片:(a.bmp|b.bmp)|0,10,800.7,600|0.9|找到|鼠标操作|左键单击(偏移10,10)", LineKind::FindPicture,
       "(a.bmp|b.bmp)|0,10,800.7,600|0.9|找到|鼠标操作|左键单击(偏移10,10)",
       "find a.bmp|b.bmp 0,10,800,600 0.9 找到(found) 鼠标操作(mouse) [左键单击(偏移10,10)]=0 left-click+10,10"},
      {"寻找图片:(a.bmp)|0,0,0,0|0|没找到|跳转到|12行", LineKind::FindPicture, "(a.bmp)|0,0,0,0|0|没找到|跳转到|12行",
       "find a.bmp 0,0,0,0 0 没找到(not found) 跳转到(jump) [12行]=12 none+0,0"},
      {"寻找图片:(a.bmp)|0,0,1,1|0.9|找到|执行子脚本|打怪.txt", LineKind::FindPicture,
       "(a.bmp)|0,0,1,1|0.9|找到|执行子脚本|打怪.txt",
       "find a.bmp 0,0,1,1 0.9 找到(found) 执行子脚本(sub) [打怪.txt]=0 none+0,0"},
      {"寻找图片:(a.bmp)|0,0,1,1|0.9|找到|飞走|1", LineKind::FindPicture, "(a.bmp)|0,0,1,1|0.9|找到|飞走|1",
       "find a.bmp 0,0,1,1 0.9 找到(found) 飞走(none) [1]=1 none+0,0"},
      // An empty last field is an empty argument, not a missing field.
      {"寻找图片:(a.bmp)|0,0,1,1|0.9|找到|执行子脚本|", LineKind::FindPicture, "(a.bmp)|0,0,1,1|0.9|找到|执行子脚本|",
       "find a.bmp 0,0,1,1 0.9 找到(found) 执行子脚本(sub) []=0 none+0,0"},
      {"寻找图片:(a.bmp)|0,0,1,1|0.9|找到||", LineKind::FindPicture, "(a.bmp)|0,0,1,1|0.9|找到||",
       "find a.bmp 0,0,1,1 0.9 找到(found) (none) []=0 none+0,0"},
      {"寻找图片:a.bmp", LineKind::FindPicture, "a.bmp", "malformed"},
      {"寻找图片:(a.bmp)", LineKind::FindPicture, "(a.bmp)", "malformed"},
      {"寻找图片:a.bmp)|0,0,1,1|0.9|找到|跳转到|1", LineKind::FindPicture, "a.bmp)|0,0,1,1|0.9|找到|跳转到|1",
       "malformed"},
      {"寻找图片:(a.bmp|0,0,1,1|0.9|找到|跳转到|1", LineKind::FindPicture, "(a.bmp|0,0,1,1|0.9|找到|跳转到|1",
       "malformed"},
      {"寻找图片:(a.bmp)|0,0,1,1|0.9|找到|跳转到", LineKind::FindPicture, "(a.bmp)|0,0,1,1|0.9|找到|跳转到",
       "malformed"},
      {"寻找图片:(a.bmp)|0,0,1|0.9|找到|跳转到|1", LineKind::FindPicture, "(a.bmp)|0,0,1|0.9|找到|跳转到|1",
       "malformed"},
      {"", LineKind::Unknown, "", "-"},
      {"延时", LineKind::Unknown, "", "-"},
      {"延时5", LineKind::Unknown, "", "-"},
      {" 延时:5", LineKind::Unknown, "5", "-"},
      {"延时 :5", LineKind::Unknown, "5", "-"},
      {"延迟:5", LineKind::Unknown, "5", "-"},
      {"Delay:5", LineKind::Unknown, "5", "-"},
      {"移动：1,2", LineKind::Unknown, "", "-"},  // a full-width colon is no separator
  };
  for (const LineCase& c : cases) {
    // The quotes make leading and trailing spaces visible, which decide some of the cases.
    SCOPED_TRACE("line: \"" + c.line + "\"");
    const ScriptStep step = ParseScriptLine(c.line);
    EXPECT_EQ(step.kind, c.kind);
    EXPECT_EQ(step.line, c.line);
    EXPECT_EQ(step.operand, c.operand);
    EXPECT_EQ(Describe(step), c.parsed);
  }
}

TEST(ScriptLine, KeywordsMatchTheirKinds) {
  // Relies on the kinds being numbered from 0 without gaps, so that a kind added within the count
  // is covered without a change here.
  for (int i = 0; i < kLineKindCount; ++i) {
    const auto kind = static_cast<LineKind>(i);
    const std::string keyword(KindKeyword(kind));
    SCOPED_TRACE(keyword);
    if (kind == LineKind::Unknown) {
      EXPECT_EQ(keyword, "");
    } else {
      ASSERT_FALSE(keyword.empty());
      // Only the kind is compared, because x is no valid operand for several kinds; a move without
      // a comma, for example, is malformed and still a move.
      EXPECT_EQ(ParseScriptLine(keyword + ":x").kind, kind);
    }
  }
}

TEST(ScriptLine, KeyWithActionMapsDisplayNames) {
  // The text joins display name and action with a bar, the form a 键盘 line has after its colon,
  // while the key name loses the bracketed part. 0x25 is the Windows virtual-key code of the left
  // arrow.
  const KeyOperand key = KeyWithAction("Left(←)", "松开");
  EXPECT_EQ(key.text, "Left(←)|松开");
  EXPECT_EQ(key.key_name, "Left");
  EXPECT_EQ(key.code, 0x25);
  EXPECT_EQ(key.action, "松开");
  EXPECT_EQ(KeyWithAction("nothing", "按下").code, 0);
}

TEST(ScriptLine, PictureMouseActionNameAndOffset) {
  struct Case {
    const char* argument;
    MouseAction action;
    const char* name;
    int dx, dy;
  };
  // The name is what stands before the bracket and is kept even when it is no action, as with 左键.
  // Offsets are cut towards zero, so 3.9 gives 3; a single number sets dx and leaves dy at 0, and
  // without a bracket both are 0.
  for (const Case& c : std::vector<Case>{{"左键单击(偏移10,10)", MouseAction::LeftClick, "左键单击", 10, 10},
                                         {"右键弹起(偏移-5,3.9)", MouseAction::RightUp, "右键弹起", -5, 3},
                                         {"左键双击", MouseAction::LeftDoubleClick, "左键双击", 0, 0},
                                         {"左键单击(偏移7)", MouseAction::LeftClick, "左键单击", 7, 0},
                                         {"左键", MouseAction::None, "左键", 0, 0},
                                         {"", MouseAction::None, "", 0, 0}}) {
    SCOPED_TRACE(c.argument);
    const auto parsed = ReadPictureMouseAction(c.argument);
    EXPECT_EQ(parsed.button.name, c.name);
    EXPECT_EQ(parsed.button.action, c.action);
    EXPECT_EQ(parsed.dx, c.dx);
    EXPECT_EQ(parsed.dy, c.dy);
  }
}

TEST(ScriptLine, PointColourNeedsABarAndAComma) {
  const auto point = ReadPointColour("120,85|FF8800");
  ASSERT_TRUE(point);
  EXPECT_EQ(point->x, 120);
  EXPECT_EQ(point->y, 85);
  EXPECT_EQ(point->colour, "FF8800");
  // The failing inputs lack the bar, the comma, and then both.
  EXPECT_FALSE(ReadPointColour("120,85"));
  EXPECT_FALSE(ReadPointColour("12085|FF8800"));
  EXPECT_FALSE(ReadPointColour(""));
}

}  // namespace
}  // namespace qs
