/*
 * Checks how editor fields become script lines and how those lines are then placed in a
 * ScriptList. The builder cases fill a field set, sometimes starting from AllAdvanced() with one
 * group changed, and compare the lines, message and focus of the returned StepBuild. The list
 * cases fill a list, apply an operation, and read back texts, numbers and selection separately,
 * because an operation may change one and keep another. Row indexes count from 0, while row
 * numbers are text that normally starts at "1".
 */
#include "script/step_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "core/control_names.h"
#include "script/script_line.h"

namespace qs {
namespace {

using Lines = std::vector<std::string>;

// Every group of the advanced editor filled and passing its checks.
AdvancedEditorFields AllAdvanced() {
  AdvancedEditorFields f;
  f.x = "10";
  f.y = "20";
  f.mouse = "左键单击";
  f.modifier = "Ctrl";
  f.combination_key = "A";
  f.key = "Enter(回车)";
  f.key_action = "按住";
  f.text = "你好";
  f.delay = "500";
  f.control = "找色";
  f.choice = "暂停";
  f.sub_script = "打怪.txt";
  f.count = "3";
  // The activate line has no name field of its own and repeats sub_script, here 激活窗口:打怪.txt.
  f.activate = true;
  // Ticking this trades the move line for a colour-check line, so the build has ten lines with or
  // without it.
  f.colour_check = true;
  f.point_colour = "120,85|FF8800";
  f.colour_outcome = "满足";
  f.colour_action = "跳转到";
  f.colour_argument = "12";
  f.find_picture = true;
  f.pictures = "物品图片.bmp";
  f.region = "0,0,800,600";
  f.similarity = "0.9";
  f.picture_outcome = "找到";
  f.picture_action = "鼠标操作";
  // This text must not turn up in any line: the mouse action is written from picture_mouse and the
  // two offsets, as 左键单击(偏移10,10).
  f.picture_argument = "ignored for a mouse action";
  f.picture_mouse = "左键单击";
  f.offset_x = "10";
  f.offset_y = "10";
  return f;
}

TEST(StepEditorTest, QuickEditorBuildsEveryFilledGroupInOrder) {
  // The values follow the declaration order of the members. In the result the delay comes before
  // the key and the text, whereas the advanced editor puts it after both.
  QuickEditorFields f{"1", "2", "右键单击", "500", "A", "松开", "文字", "报警", "无限次"};
  const StepBuild build = BuildQuickSteps(f);
  EXPECT_FALSE(build.Failed());
  EXPECT_EQ(build.lines, (Lines{"移动:1,2", "鼠标:右键单击", "延时:500", "键盘:A|松开", "文本:文字", "报警:无限次"}));
}

TEST(StepEditorTest, QuickEditorLeavesOutGroupsThatAreNotFilled) {
  struct Case {
    const char* what;
    // The lambdas capture nothing, so a plain function pointer can hold them. Each one gets a
    // fresh field set, and a case states just what it fills.
    void (*fill)(QuickEditorFields&);
    Lines lines;
  };
  // An incomplete group is dropped without a failure. A move needs both coordinates, but a key
  // needs no action: Tab alone gives 键盘:Tab| with nothing after the bar.
  const Case cases[] = {
      {"nothing", [](QuickEditorFields&) {}, {}},
      {"only X", [](QuickEditorFields& f) { f.x = "5"; }, {}},
      {"only Y", [](QuickEditorFields& f) { f.y = "5"; }, {}},
      {"key without action presses", [](QuickEditorFields& f) { f.key = "Tab"; }, {"键盘:Tab|"}},
      {"action without key", [](QuickEditorFields& f) { f.key_action = "按下"; }, {}},
      {"control word without choice", [](QuickEditorFields& f) { f.control = "报警"; }, {}},
      {"choice without control word", [](QuickEditorFields& f) { f.choice = "1次"; }, {}},
      {"delay and text",
       [](QuickEditorFields& f) {
         // Zero and a single space count as filled, and the space is kept in the text line.
         f.delay = "0";
         f.text = " ";
       },
       {"延时:0", "文本: "}},
  };
  for (const Case& c : cases) {
    QuickEditorFields fields;
    c.fill(fields);
    const StepBuild build = BuildQuickSteps(fields);
    EXPECT_EQ(build.lines, c.lines) << c.what;
    EXPECT_FALSE(build.Failed()) << c.what;
  }
}

TEST(StepEditorTest, AdvancedEditorBuildsEveryGroupInOrderAndEachLineReadsAsItsKind) {
  AdvancedEditorFields f = AllAdvanced();
  f.colour_check = false;  // a ticked colour check keeps the move line out
  StepBuild build = BuildAdvancedSteps(f);
  // The builder adds the fixed parts around the fields: count "3" becomes 3次, and the picture name
  // is put in parentheses.
  EXPECT_EQ(build.lines, (Lines{"移动:10,20", "鼠标:左键单击", "组合键:Ctrl+A", "键盘:Enter(回车)|按住", "文本:你好",
                                "延时:500", "找色:暂停", "执行子脚本:打怪.txt|3次", "激活窗口:打怪.txt",
                                "寻找图片:(物品图片.bmp)|0,0,800,600|0.9|找到|鼠标操作|左键单击(偏移10,10)"}));

  build = BuildAdvancedSteps(AllAdvanced());
  ASSERT_FALSE(build.Failed()) << build.message;
  const std::vector<LineKind> kinds = {LineKind::Mouse,      LineKind::Combination,    LineKind::Keyboard,
                                       LineKind::Text,       LineKind::Delay,          LineKind::ColourPause,
                                       LineKind::SubScript,  LineKind::ActivateWindow, LineKind::ColourCheck,
                                       LineKind::FindPicture};
  // This has to stop the test on a mismatch, because index 8 and the loop below would read past
  // the end of a shorter list.
  ASSERT_EQ(build.lines.size(), kinds.size());
  EXPECT_EQ(build.lines[8], "颜色判断:120,85|FF8800|满足|跳转到|12");
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    // Sends each built line back through the parser, so a format changed in the editor or the
    // parser alone fails here.
    const ScriptStep step = ParseScriptLine(build.lines[i]);
    EXPECT_EQ(step.kind, kinds[i]) << build.lines[i];
    EXPECT_FALSE(std::holds_alternative<MalformedOperand>(step.parsed)) << build.lines[i];
  }
}

TEST(StepEditorTest, AdvancedEditorGroupsNeedAllTheirFields) {
  // None of the values below completes a group: the modifier lacks its key, the count its
  // sub-script, and the colour check its tick.
  AdvancedEditorFields f;
  f.modifier = "Ctrl";  // the modifier combo has a choice when the window opens
  f.count = "3";
  f.point_colour = "1,2|FFFFFF";  // not ticked
  f.colour_action = "跳转到";
  EXPECT_EQ(BuildAdvancedSteps(f).lines, Lines{});

  // Resets every field, so that nothing from the previous part can complete a group in this one.
  f = {};
  f.sub_script = "a.txt";  // an empty count is an endless sub-script
  f.colour_check = true;   // ticked without a point: no colour check, and no check fails
  // The 次 suffix is written even without a count, which leaves |次 at the end of the line.
  EXPECT_EQ(BuildAdvancedSteps(f).lines, (Lines{"执行子脚本:a.txt|次"}));
  EXPECT_FALSE(BuildAdvancedSteps(f).Failed());

  f = {};
  f.activate = true;  // the activate line carries the sub-script box as it is, empty too
  EXPECT_EQ(BuildAdvancedSteps(f).lines, (Lines{"激活窗口:"}));
}

TEST(StepEditorTest, FindPictureArgumentFollowsTheAction) {
  struct Case {
    const char* action;
    const char* argument;
    const char* line_end;
  };
  // A jump gets 行 after its argument, so 12 becomes 12行, while the colour check writes a bare 12.
  // A script name is copied unchanged. The mouse action works with an empty argument and keeps the
  // sign of a negative offset.
  const Case cases[] = {
      {"跳转到", "12", "|跳转到|12行"},
      {"执行子脚本", "打怪.txt", "|执行子脚本|打怪.txt"},
      {"鼠标操作", "", "|鼠标操作|右键单击(偏移-3,4)"},
  };
  for (const Case& c : cases) {
    AdvancedEditorFields f = AllAdvanced();
    f.colour_check = false;
    f.picture_outcome = "没找到";
    f.picture_action = c.action;
    f.picture_argument = c.argument;
    f.picture_mouse = "右键单击";
    f.offset_x = "-3";
    f.offset_y = "4";
    const StepBuild build = BuildAdvancedSteps(f);
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was built.
    ASSERT_FALSE(build.lines.empty()) << c.action;
    // The find-picture group is built last, which is why its line is found at the back.
    EXPECT_EQ(build.lines.back(), std::string("寻找图片:(物品图片.bmp)|0,0,800,600|0.9|没找到") + c.line_end);
  }
}

TEST(StepEditorTest, FailedChecksKeepTheLinesBeforeAndStopAtTheirGroup) {
  struct Case {
    const char* what;
    void (*change)(AdvancedEditorFields&);
    const char* message;
    const char* focus;
    // The colour check sits at index 8 and find-picture at index 9, so a failure there keeps 8 or
    // 9 lines. A failed colour check also stops the picture group from being built.
    std::size_t lines_kept;  // of the ten lines a full press builds
  };
  const Case cases[] = {
      {"point without bar", [](AdvancedEditorFields& f) { f.point_colour = "100,200"; }, "坐标颜色格式错误!",
       control::组合框_跳转_子脚本, 8},
      {"point without comma", [](AdvancedEditorFields& f) { f.point_colour = "100|FF0000"; }, "坐标颜色格式错误!",
       control::组合框_跳转_子脚本, 8},
      {"colour action missing", [](AdvancedEditorFields& f) { f.colour_action = ""; }, "请填选择需要执行的操作!",
       control::组合框_跳转_子脚本, 8},
      {"colour jump without line", [](AdvancedEditorFields& f) { f.colour_argument = ""; }, "请输入跳转至脚本行!",
       control::组合框_跳转_子脚本, 8},
      {"colour sub-script without name",
       [](AdvancedEditorFields& f) {
         // The action is changed too, because the message for an empty argument depends on it: a
         // jump asks for a line, a sub-script for a name.
         f.colour_action = "执行子脚本";
         f.colour_argument = "";
       },
       "请填写需要执行的脚本名!", control::组合框_跳转_子脚本, 8},
      {"picture action missing", [](AdvancedEditorFields& f) { f.picture_action = ""; }, "请填选择需要执行的操作!",
       control::组合框_跳转_子脚本1, 9},
      {"picture jump without line",
       [](AdvancedEditorFields& f) {
         f.picture_action = "跳转到";
         f.picture_argument = "";
       },
       "请输入跳转至脚本行!", control::组合框_跳转_子脚本1, 9},
      {"picture sub-script without name",
       [](AdvancedEditorFields& f) {
         f.picture_action = "执行子脚本";
         f.picture_argument = "";
       },
       "请填写需要执行的脚本名!", control::组合框_跳转_子脚本1, 9},
  };
  // The successful build is the reference: each failing build must equal its first lines_kept
  // lines.
  const Lines full = BuildAdvancedSteps(AllAdvanced()).lines;
  for (const Case& c : cases) {
    AdvancedEditorFields f = AllAdvanced();
    c.change(f);
    const StepBuild build = BuildAdvancedSteps(f);
    EXPECT_EQ(build.message, c.message) << c.what;
    EXPECT_EQ(build.focus, c.focus) << c.what;
    EXPECT_EQ(build.lines, Lines(full.begin(), full.begin() + static_cast<long>(c.lines_kept))) << c.what;
  }

  // The mouse action needs no name.
  AdvancedEditorFields f = AllAdvanced();
  f.picture_argument = "";
  EXPECT_FALSE(BuildAdvancedSteps(f).Failed());
}

// A list of `count` rows "L1" ... numbered 1 ...
void Fill(ScriptList& list, int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) {
    std::string line = "L";
    line += std::to_string(i);
    lines.push_back(std::move(line));
  }
  list.SetLines(lines);
}

// Returns the numbers as the text the rows hold, so that gaps, repeats and empty numbers stay
// visible to the tests.
Lines Numbers(const ScriptList& list) {
  Lines numbers;
  for (const ScriptRow& row : list.Rows()) numbers.push_back(row.number);
  return numbers;
}

TEST(StepEditorTest, InsertPositionFollowsTheSelection) {
  ScriptList list("edit");
  Fill(list, 5);
  EXPECT_EQ(InsertPosition(list, InsertWhere::After), 5);
  EXPECT_EQ(InsertPosition(list, InsertWhere::Before), 5);  // no selection appends either way
  list.Select(2);
  EXPECT_EQ(InsertPosition(list, InsertWhere::After), 3);
  EXPECT_EQ(InsertPosition(list, InsertWhere::Before), 2);
  // Row 0 is a real selection, unlike -1, so inserting before it gives the top of the list and not
  // the end.
  list.Select(0);
  EXPECT_EQ(InsertPosition(list, InsertWhere::Before), 0);
}

TEST(StepEditorTest, InsertedLinesGoTogetherAndEveryPressRenumbers) {
  ScriptList list("edit");
  Fill(list, 5);
  list.Select(2);
  // Position 3 is what InsertPosition gives for "after" with row 2 selected. The block goes in
  // below that row, so the selected index stays 2.
  InsertBuiltLines(list, 3, StepBuild{{"移动:1,2", "鼠标:左键单击", "延时:500"}, "", ""});
  EXPECT_EQ(list.LineTexts(), (Lines{"L1", "L2", "L3", "移动:1,2", "鼠标:左键单击", "延时:500", "L4", "L5"}));
  EXPECT_EQ(Numbers(list), (Lines{"1", "2", "3", "4", "5", "6", "7", "8"}));
  EXPECT_EQ(list.SelectedRow(), 2);

  // Inserted before the selected row, which stays selected; the lines a failed check kept
  // are numbered with the rest.
  InsertBuiltLines(list, 2, StepBuild{{"A", "B"}, "坐标颜色格式错误!", control::组合框_跳转_子脚本});
  EXPECT_EQ(list.LineTexts(), (Lines{"L1", "L2", "A", "B", "L3", "移动:1,2", "鼠标:左键单击", "延时:500", "L4", "L5"}));
  EXPECT_EQ(Numbers(list), (Lines{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
  // Two lines went in at index 2 and pushed L3 from 2 to 4. The selection follows the row, not the
  // index.
  EXPECT_EQ(list.SelectedRow(), 4);
  EXPECT_EQ(list.LineText(4), "L3");

  // Nothing built, or a check failing before any line: the press only renumbers.
  for (const StepBuild& build : {StepBuild{}, StepBuild{{}, "请填选择需要执行的操作!", control::组合框_跳转_子脚本1}}) {
    // The numbers start out repeated and empty, so the expected 1, 2, 3 can come only from
    // renumbering, as no line is inserted.
    list.SetRows({{"3", "X"}, {"", "Y"}, {"3", "Z"}});
    InsertBuiltLines(list, 0, build);
    EXPECT_EQ(list.LineTexts(), (Lines{"X", "Y", "Z"})) << build.message;
    EXPECT_EQ(Numbers(list), (Lines{"1", "2", "3"})) << build.message;
  }
}

TEST(StepEditorTest, DeleteSelectsTheFollowingRowAndRenumbers) {
  ScriptList list("edit");
  Fill(list, 5);
  list.Select(3);  // the fourth row, "row 3" counted from 0
  DeleteSelectedLine(list);
  EXPECT_EQ(list.LineTexts(), (Lines{"L1", "L2", "L3", "L5"}));
  EXPECT_EQ(Numbers(list), (Lines{"1", "2", "3", "4"}));
  // The index stays at 3, but L5 has moved up into it.
  EXPECT_EQ(list.SelectedRow(), 3);
  EXPECT_EQ(list.LineText(list.SelectedRow()), "L5");

  DeleteSelectedLine(list);  // the last row: nothing follows it to select
  EXPECT_EQ(list.LineTexts(), (Lines{"L1", "L2", "L3"}));
  EXPECT_EQ(list.SelectedRow(), -1);

  // Numbers 7 and 9 are out of sequence on purpose: a renumbering would turn them into 1 and 2.
  list.SetRows({{"7", "X"}, {"9", "Y"}});
  DeleteSelectedLine(list);  // no selection: nothing changes, the numbers neither
  EXPECT_EQ(list.LineTexts(), (Lines{"X", "Y"}));
  EXPECT_EQ(Numbers(list), (Lines{"7", "9"}));
}

TEST(StepEditorTest, MovesSwapTextsAndKeepNumbers) {
  ScriptList list("edit");
  list.SetRows({{"1", "L1"}, {"2", "L2"}, {"3", "L3"}, {"9", "L4"}});
  // A step of -1 moves up and 1 moves down. The selection goes with the moved text: row 2 moved up
  // swaps L3 with L2 and ends at index 1.
  struct Case {
    int selected;
    int step;
    Lines texts;
    int selected_after;
  };
  const Case cases[] = {
      {0, -1, {"L1", "L2", "L3", "L4"}, 0},   // up on the first row
      {2, -1, {"L1", "L3", "L2", "L4"}, 1},   // up on row 2
      {3, 1, {"L1", "L2", "L3", "L4"}, 3},    // down on the last row
      {1, 1, {"L1", "L3", "L2", "L4"}, 2},    // down on row 1
      {-1, 1, {"L1", "L2", "L3", "L4"}, -1},  // no selection
      {-1, -1, {"L1", "L2", "L3", "L4"}, -1},
  };
  for (const Case& c : cases) {
    // Each case needs the original order back, since a move changes the list. The last number is 9
    // and not 4, so that an unwanted renumbering would show.
    list.SetRows({{"1", "L1"}, {"2", "L2"}, {"3", "L3"}, {"9", "L4"}});
    list.Select(c.selected);
    MoveSelectedLine(list, c.step);
    EXPECT_EQ(list.LineTexts(), c.texts) << c.selected << " by " << c.step;
    EXPECT_EQ(list.SelectedRow(), c.selected_after) << c.selected << " by " << c.step;
    EXPECT_EQ(Numbers(list), (Lines{"1", "2", "3", "9"}));
  }
}

TEST(StepEditorTest, ModifyReplacesTheSelectedLineOnly) {
  ScriptList list("edit");
  Fill(list, 3);
  ModifySelectedLine(list, "延时:1");  // no selection
  EXPECT_EQ(list.LineTexts(), (Lines{"L1", "L2", "L3"}));
  list.Select(1);
  ModifySelectedLine(list, "延时:1");
  EXPECT_EQ(list.LineTexts(), (Lines{"L1", "延时:1", "L3"}));
  EXPECT_EQ(list.SelectedRow(), 1);
}

TEST(StepEditorTest, CopyToRunListReplacesTheRunListAndNumbersFromOne) {
  ScriptList edited("edit");
  ScriptList run("run");
  // The run list starts longer than the copied one and has its last row selected, so a leftover
  // row or a stale selection would be noticed.
  run.SetLines({"old 1", "old 2", "old 3", "old 4"});
  run.Select(3);
  edited.SetRows({{"1", "A"}, {"3", "B"}, {"", "C"}});  // as an import with gaps, and an unnumbered row
  edited.Select(1);
  CopyToRunList(edited, run);
  EXPECT_EQ(run.LineTexts(), (Lines{"A", "B", "C"}));
  EXPECT_EQ(Numbers(run), (Lines{"1", "2", "3"}));
  EXPECT_EQ(run.SelectedRow(), -1);
  EXPECT_EQ(Numbers(edited), (Lines{"1", "3", ""})) << "the edited list is left as it was";
  EXPECT_EQ(edited.SelectedRow(), 1);

  // Copying an empty list empties the run list too; it is not skipped.
  edited.Clear();
  CopyToRunList(edited, run);
  EXPECT_EQ(run.RowCount(), 0);
}

}  // namespace
}  // namespace qs
