/*
 * Runs CheckScript over small scripts and compares the exact warnings it returns. A table pairs
 * one line with the messages expected for it; the line is placed between two plain text rows and
 * checked against a fake lookup that knows one script and one picture. A second test covers what
 * that table leaves out: rows whose file numbers have gaps, the text FormatWarning makes of a
 * warning, and a jump limit that moves with the length of the script.
 */
#include "script/script_check.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace qs {
namespace {

// Rows numbered 1, 2, 3 ... as a file without empty lines gives them.
std::vector<ScriptRow> Rows(const std::vector<std::string>& lines) {
  std::vector<ScriptRow> rows;
  for (std::size_t i = 0; i < lines.size(); ++i) rows.push_back({std::to_string(i + 1), lines[i]});
  return rows;
}

// Stands in for the script and picture folders, so the tests touch no disk. The kind picks the
// set: 打怪.txt exists as a script but not as a picture, and a name outside both sets counts as not
// there.
const NameExists kFolders = [](NamedFile kind, std::string_view name) {
  static const std::set<std::string> scripts{"打怪.txt"};
  static const std::set<std::string> pictures{"物品.bmp"};
  // A std::set<std::string> with the default comparator cannot look up a string_view, hence the
  // temporary string.
  return (kind == NamedFile::Script ? scripts : pictures).count(std::string(name)) > 0;
};

// The messages must match in number and order, not merely be among those reported.
struct CheckCase {
  std::string line;
  std::vector<std::string> messages;  // empty: a clean line
};

// Each line is checked as line 2 of a three-line script, so jumps to 1 ... 4 exist.
TEST(ScriptCheck, FindsWhatARunWouldStumbleOn) {
  using V = std::vector<std::string>;
  const std::vector<CheckCase> cases = {
      // Clean lines of every kind.
      {"移动:100,200", {}},
      {"鼠标:左键单击", {}},
      {"组合键:Ctrl+A", {}},
      {"键盘:Enter(回车)|按住", {}},
      {"键盘:A", {}},
      {"文本:你好：１２", {}},
      {"延时:500", {}},
      {"延时:", {}},
      {"找色:暂停", {}},
      {"找图:恢复", {}},
      {"报警:5次", {}},
      {"报警:无限次", {}},
      {"执行子脚本:打怪.txt|3次", {}},
      {"执行子脚本:打怪.txt", {}},
      {"颜色判断:120,85|FF8800|满足|跳转到|4", {}},
      {"颜色判断:120,85|ff8800|不满足|执行子脚本|打怪.txt", {}},
      {"激活窗口:", {}},
      {"寻找图片:(物品.bmp)|0,0,800,600|0.9|找到|鼠标操作|左键单击(偏移10,10)", {}},
      {"寻找图片:(物品.bmp)|0,0,800,600|0.9|没找到|跳转到|1行", {}},
      // Lines of no known kind.
      {"延迟:5", V{"no known kind of line: the run stalls here"}},
      {"", V{"no known kind of line: the run stalls here"}},
      {" 延时:5", V{"no known kind of line: the run stalls here"}},
      {"移动：1,2", V{"no known kind of line: the run stalls here"}},
      // Malformed operands and names the steps do not know.
      {"移动:100", V{"a move needs x,y and does nothing without the comma"}},
      {"鼠标:中键单击", V{"'中键单击' is not a mouse action"}},
      {"键盘:", V{"names no key"}},
      {"键盘:back", V{"'back' is not a key name"}},
      {"键盘:A|敲打", V{"'敲打' is not a key action (按下, 按住, 松开)"}},
      {"组合键:Ctrl", V{"'' is not a key name"}},
      {"颜色判断:120,85|FF8800|满足|跳转到",
       V{"a colour check needs x,y|RRGGBB|满足 or 不满足|跳转到 or 执行子脚本|line or script"}},
      {"颜色判断:120,85|FF88|满足|跳转到|1", V{"'FF88' is not a colour of six hexadecimal digits"}},
      {"颜色判断:120,85|FF8800|符合|跳转到|1", V{"'符合' is neither 满足 nor 不满足 and counts as 不满足"}},
      {"颜色判断:120,85|FF8800|满足|跳到|打怪.txt", V{"'跳到' is neither 跳转到 nor 执行子脚本 and runs a sub-script"}},
      {"寻找图片:(物品.bmp)|0,0,800,600|0.9|找到|跳转到",
       V{"a find-picture line needs (pictures)|x1,y1,x2,y2|similarity|找到 or 没找到|action|argument"}},
      {"寻找图片:(物品.bmp)|0,0,800,600|0.9|找着|飞走|1",
       V{"'找着' is neither 找到 nor 没找到 and counts as 没找到",
         "'飞走' is not an action (跳转到, 执行子脚本, 鼠标操作): the line never triggers"}},
      {"寻找图片:(物品.bmp)|0,0,800,600|0.9|找到|鼠标操作|中键单击(偏移1,1)", V{"'中键单击' is not a mouse action"}},
      // Jumps to lines that do not exist (three rows: 1 to 4 exist).
      {"颜色判断:1,1|FFFFFF|满足|跳转到|5", V{"jumps to line 5, which does not exist"}},
      {"颜色判断:1,1|FFFFFF|满足|跳转到|0", V{"jumps to line 0, which does not exist"}},
      {"寻找图片:(物品.bmp)|0,0,1,1|0.9|找到|跳转到|-2行", V{"jumps to line -2, which does not exist"}},
      {"寻找图片:(物品.bmp)|0,0,1,1|0.9|找到|跳转到|", V{"jumps to line 0, which does not exist"}},
      // Files that are not there, or names that are paths.
      {"执行子脚本:没有.txt|1次", V{"the sub-script '没有.txt' is not in 脚本/"}},
      {"执行子脚本:|1次", V{"names no sub-script: the one loaded before runs again"}},
      {"执行子脚本:../打怪.txt|1次", V{"the sub-script name '../打怪.txt' is a path, not a name in 脚本/"}},
      {"颜色判断:1,1|FFFFFF|满足|执行子脚本|没有.txt", V{"the sub-script '没有.txt' is not in 脚本/"}},
      {"寻找图片:(物品.bmp)|0,0,1,1|0.9|找到|执行子脚本|没有.txt", V{"the sub-script '没有.txt' is not in 脚本/"}},
      {"寻找图片:(没有.bmp|物品.bmp)|0,0,1,1|0.9|找到|跳转到|1", V{"the picture '没有.bmp' is not in 图片/"}},
      {"寻找图片:(/tmp/x.bmp)|0,0,1,1|0.9|找到|跳转到|1", V{"the picture name '/tmp/x.bmp' is not a name in 图片/"}},
      // Numbers that read other than meant.
      {"延时:１２", V{"the delay has full-width digits, which are not read as a number"}},
      {"延时:五百", V{"the delay does not start with a number and reads as 0"}},
      {"移动:１00,200", V{"x has full-width digits, which are not read as a number"}},
      {"移动:100,abc", V{"y does not start with a number and reads as 0"}},
      {"报警:两次", V{"the count '两次' reads as 0, which sounds until the run is stopped"}},
      {"报警:５次", V{"the count '５次' reads as 0, which sounds until the run is stopped"}},
      {"执行子脚本:打怪.txt|两次", V{"the pass count does not start with a number and reads as 0"}},
      {"颜色判断:一,85|FF8800|满足|跳转到|1", V{"x does not start with a number and reads as 0"}},
      {"颜色判断:1,1|FFFFFF|满足|跳转到|３", V{"the jump target has full-width digits, which are not read as a number",
                                               "jumps to line 0, which does not exist"}},
      {"寻找图片:(物品.bmp)|0,0,８00,600|0.9|找到|跳转到|1",
       V{"a region number has full-width digits, which are not read as a number"}},
      {"寻找图片:(物品.bmp)|0,0,800,600|高|找到|跳转到|1",
       V{"the similarity does not start with a number and reads as 0"}},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.line);
    // The rows around the case are clean themselves, so a warning that carries a number other than
    // 2 was put on the wrong row.
    const auto warnings = CheckScript(Rows({"文本:a", c.line, "文本:c"}), kFolders);
    std::vector<std::string> messages;
    for (const ScriptWarning& warning : warnings) {
      EXPECT_EQ(warning.line_number, "2");
      EXPECT_EQ(warning.text, c.line);
      messages.push_back(warning.message);
    }
    // Comparing whole vectors catches surplus warnings too, and for a clean line it demands that
    // there are none.
    EXPECT_EQ(messages, c.messages);
  }
}

TEST(ScriptCheck, ReportsTheFileLineNumbersAndMeasuresJumpsByRows) {
  // Rows as a file with empty lines gives them: the jump target counts rows, the report names lines.
  const std::vector<ScriptRow> rows = {{"1", "文本:a"}, {"3", "颜色判断:1,1|FFFFFF|满足|跳转到|3"}, {"6", "未知"}};
  const auto warnings = CheckScript(rows, kFolders);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(FormatWarning(warnings[0]), "line 6: no known kind of line: the run stalls here: 未知");
  // Target 4 passes in the three-row table but not here with a single row: the limit follows the
  // number of rows.
  EXPECT_EQ(CheckScript(Rows({"颜色判断:1,1|FFFFFF|满足|跳转到|4"}), kFolders).size(), 1u);
  // An empty script is no error; it has nothing to warn about.
  EXPECT_TRUE(CheckScript({}, kFolders).empty());
}

}  // namespace
}  // namespace qs
