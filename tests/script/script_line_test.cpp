#include "script/script_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qs {
namespace {

std::string Describe(const KeyOperand& key) { return key.key_name + "," + std::to_string(key.code) + "," + key.action; }

// One text per parsed operand, so a table can state every field at once.
std::string Describe(const ScriptStep& step) {
  struct Visitor {
    std::string operator()(std::monostate) const { return "-"; }
    std::string operator()(const MoveOperand& m) const {
      return "move " + std::to_string(m.x) + "," + std::to_string(m.y);
    }
    std::string operator()(const KeyOperand& k) const { return "key " + Describe(k); }
    std::string operator()(const CombinationOperand& c) const {
      return "combination " + Describe(c.held) + " + " + Describe(c.pressed);
    }
    std::string operator()(const PauseOperand& p) const { return p.resume ? "resume" : "pause"; }
    std::string operator()(const AlarmOperand& a) const { return "alarm " + std::to_string(a.count); }
    std::string operator()(const SubScriptOperand& s) const { return "sub " + s.file + "," + std::to_string(s.passes); }
    std::string operator()(const DelayOperand& d) const { return "delay " + std::to_string(d.milliseconds); }
  };
  return std::visit(Visitor{}, step.parsed);
}

struct LineCase {
  std::string line;
  LineKind kind;
  std::string operand;
  std::string parsed;
};

TEST(ScriptLine, ParsesEveryKind) {
  const std::vector<LineCase> cases = {
      {"移动:100,200", LineKind::Move, "100,200", "move 100,200"},
      {"移动:100,abc", LineKind::Move, "100,abc", "move 100,0"},
      {"移动:-5.7,3,9", LineKind::Move, "-5.7,3,9", "move -5,3"},
      {"移动:,", LineKind::Move, ",", "move 0,0"},
      {"移动:100", LineKind::Move, "100", "-"},
      {"移动:", LineKind::Move, "", "-"},
      {"鼠标:左键单击", LineKind::Mouse, "左键单击", "-"},
      {"组合键:Ctrl+A", LineKind::Combination, "Ctrl+A", "combination Ctrl,17,按住 + A,65,按下"},
      {"组合键:A", LineKind::Combination, "A", "combination A,65,按住 + ,0,按下"},
      {"组合键:Shift+Enter(回车)", LineKind::Combination, "Shift+Enter(回车)",
       "combination Shift,16,按住 + Enter,13,按下"},
      {"组合键:Ctrl+;:x", LineKind::Combination, "Ctrl+;:x", "combination Ctrl,17,按住 + ;:x,0,按下"},
      {"键盘:A|按住", LineKind::Keyboard, "A|按住", "key A,65,按住"},
      {"键盘:A|松开|x", LineKind::Keyboard, "A|松开|x", "key A,65,松开"},
      {"键盘:A", LineKind::Keyboard, "A", "key A,65,按下"},
      {"键盘:A|", LineKind::Keyboard, "A|", "key A,65,按下"},
      {"键盘:Enter(回车)", LineKind::Keyboard, "Enter(回车)", "key Enter,13,按下"},
      {"键盘:back", LineKind::Keyboard, "back", "key back,0,按下"},
      {"键盘:", LineKind::Keyboard, "", "key ,0,按下"},
      {"文本:你好", LineKind::Text, "你好", "-"},
      {"文本:时间:12", LineKind::Text, "时间", "-"},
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
      {"颜色判断:1,2,FF0000", LineKind::ColourCheck, "1,2,FF0000", "-"},
      {"激活窗口:记事本", LineKind::ActivateWindow, "记事本", "-"},
      {"寻找图片:a.bmp", LineKind::FindPicture, "a.bmp", "-"},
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
    SCOPED_TRACE("line: \"" + c.line + "\"");
    const ScriptStep step = ParseScriptLine(c.line);
    EXPECT_EQ(step.kind, c.kind);
    EXPECT_EQ(step.line, c.line);
    EXPECT_EQ(step.operand, c.operand);
    EXPECT_EQ(Describe(step), c.parsed);
  }
}

TEST(ScriptLine, KeywordsMatchTheirKinds) {
  for (int i = 0; i < kLineKindCount; ++i) {
    const auto kind = static_cast<LineKind>(i);
    const std::string keyword(KindKeyword(kind));
    SCOPED_TRACE(keyword);
    if (kind == LineKind::Unknown) {
      EXPECT_EQ(keyword, "");
    } else {
      ASSERT_FALSE(keyword.empty());
      EXPECT_EQ(ParseScriptLine(keyword + ":x").kind, kind);
    }
  }
}

TEST(ScriptLine, KeyWithActionMapsDisplayNames) {
  const KeyOperand key = KeyWithAction("Left(←)", "松开");
  EXPECT_EQ(key.key_name, "Left");
  EXPECT_EQ(key.code, 0x25);
  EXPECT_EQ(key.action, "松开");
  EXPECT_EQ(KeyWithAction("nothing", "按下").code, 0);
}

}  // namespace
}  // namespace qs
