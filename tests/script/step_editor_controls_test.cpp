/*
 * Tests how the quick and the advanced step editor turn their controls into script lines. A press
 * of insert reads the controls, puts the built lines before or after the selected row and
 * renumbers the list; it clears the fields on success and keeps them when a step fails. The
 * control models come from the real window specifications, so their items and default values take
 * part. A test sets controls, calls the handler for a choice itself where one is needed, and
 * compares the list and the control states.
 */
#include "script/step_editor_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/control_names.h"
#include "core/window_tables.h"

namespace qs {
namespace {

using Lines = std::vector<std::string>;

// Searching by text keeps the tests independent of item order. A missing item records a failure
// without stopping the test, and the returned -1 is the index of no selection.
int IndexOf(const ControlModel& controls, const std::string& combo, const std::string& item) {
  const std::vector<std::string> items = controls.State(combo).items;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i] == item) return static_cast<int>(i);
  }
  ADD_FAILURE() << combo << " has no item " << item;
  return -1;
}

// The editors over the controls of their real windows.
class StepEditorControlsTest : public ::testing::Test {
 protected:
  // Sets the index and nothing more; a test that needs the follow-up calls the handler, such as
  // ColourActionChosen, itself.
  void Choose(ControlModel& controls, const std::string& combo, const std::string& item) {
    controls.SetSelectedIndex(combo, IndexOf(controls, combo, item));
  }
  // Returns empty text when nothing is selected. Some drop-downs also have an empty item, so a
  // test that must tell the two apart checks the index instead.
  std::string Choice(const ControlModel& controls, const std::string& combo) {
    const ControlState state = controls.State(combo);
    return state.selected < 0 ? "" : state.items.at(static_cast<std::size_t>(state.selected));
  }
  // Builds L1, L2 and so on from a single digit character, so count must not exceed 9.
  void Fill(int count) {
    Lines lines;
    for (int i = 1; i <= count; ++i) lines.push_back(std::string("L") + static_cast<char>('0' + i));
    list.SetLines(lines);
  }
  Lines Numbers() {
    Lines numbers;
    for (const ScriptRow& row : list.Rows()) numbers.push_back(row.number);
    return numbers;
  }

  // Both models start as their windows open, with defaults such as the modifier Ctrl and the
  // search range 0,0,800,600, which several tests rely on.
  ControlModel quick{MainWindowSpec().id, MainWindowSpec().controls};
  ControlModel advanced{AdvancedEditorSpec().id, AdvancedEditorSpec().controls};
  ScriptList list{control::超级列表框_脚本编辑};
};

TEST_F(StepEditorControlsTest, QuickInsertAfterTheSelectedRowRenumbersAndClears) {
  Fill(5);
  // Index 2 is the third row, so the new lines belong between L3 and L4. The three filled steps
  // become three lines in a fixed order: move, mouse, delay.
  list.Select(2);
  quick.SetText(control::编辑框_坐标X, "100");
  quick.SetText(control::编辑框_坐标Y, "200");
  Choose(quick, control::组合框_鼠标操作, "左键单击");
  quick.SetText(control::编辑框_延时, "500");
  const StepBuild build = PressInsert(quick, list, EditorKind::Quick, InsertWhere::After);
  EXPECT_FALSE(build.Failed());
  EXPECT_EQ(list.LineTexts(), (Lines{"L1", "L2", "L3", "移动:100,200", "鼠标:左键单击", "延时:500", "L4", "L5"}));
  EXPECT_EQ(Numbers(), (Lines{"1", "2", "3", "4", "5", "6", "7", "8"}));
  for (const char* name : {control::编辑框_坐标X, control::编辑框_坐标Y, control::编辑框_延时})
    EXPECT_EQ(quick.Text(name), "") << name;
  EXPECT_EQ(quick.SelectedIndex(control::组合框_鼠标操作), -1);
}

TEST_F(StepEditorControlsTest, QuickInsertBeforeWithoutSelectionAppends) {
  Fill(2);
  quick.SetText(control::编辑框_发送文本, "hi");
  Choose(quick, control::组合框_控制, "报警");
  // Fills the second drop-down and selects its first item, which is where the 1次 of the expected
  // alarm line comes from.
  RefillControlChoices(quick);
  // With no row selected there is nothing to insert before, so the lines go to the end.
  PressInsert(quick, list, EditorKind::Quick, InsertWhere::Before);
  EXPECT_EQ(list.LineTexts(), (Lines{"L1", "L2", "文本:hi", "报警:1次"}));
  EXPECT_TRUE(quick.State(control::组合框_控制2).items.empty());  // cleared with the rest

  // Selected row 0: the line goes in front of it.
  list.Select(0);
  quick.SetText(control::编辑框_延时, "7");
  PressInsert(quick, list, EditorKind::Quick, InsertWhere::Before);
  EXPECT_EQ(list.LineTexts(), (Lines{"延时:7", "L1", "L2", "文本:hi", "报警:1次"}));
  EXPECT_EQ(Numbers(), (Lines{"1", "2", "3", "4", "5"}));
}

TEST_F(StepEditorControlsTest, APressWithNothingFilledOnlyRenumbersAndClears) {
  // Numbers with a gap and an empty one show that a press renumbers the list from 1 even when it
  // adds no line.
  list.SetRows({{"4", "A"}, {"", "B"}});
  quick.SetText(control::编辑框_坐标X, "5");  // X alone is not a move
  PressInsert(quick, list, EditorKind::Quick, InsertWhere::After);
  EXPECT_EQ(list.LineTexts(), (Lines{"A", "B"}));
  EXPECT_EQ(Numbers(), (Lines{"1", "2"}));
  EXPECT_EQ(quick.Text(control::编辑框_坐标X), "");
}

TEST_F(StepEditorControlsTest, QuickKeyChoiceSetsThePress) {
  QuickKeyChosen(quick);  // no key chosen: the action stays without a choice
  EXPECT_EQ(quick.SelectedIndex(control::组合框_按键类), -1);
  Choose(quick, control::组合框_键盘操作, "F5");
  // An action chosen earlier must give way: picking a key sets 按下 again, so the line below does
  // not say 松开.
  Choose(quick, control::组合框_按键类, "松开");
  QuickKeyChosen(quick);
  EXPECT_EQ(Choice(quick, control::组合框_按键类), "按下");
  PressInsert(quick, list, EditorKind::Quick, InsertWhere::After);
  EXPECT_EQ(list.LineTexts(), (Lines{"键盘:F5|按下"}));
}

TEST_F(StepEditorControlsTest, ControlChoicesFollowTheControlWord) {
  struct Case {
    const char* word;
    Lines items;
    std::string chosen;
  };
  // Only the alarm preselects an item. The colour and picture words offer two choices and leave
  // the selection empty, and the empty word empties the drop-down.
  const Case cases[] = {
      {"报警", {"1次", "2次", "5次", "10次", "20次", "50次", "100次", "无限次"}, "1次"},
      {"找色", {"恢复", "暂停"}, ""},
      {"找图", {"恢复", "暂停"}, ""},
      {"", {}, ""},
  };
  for (const Case& c : cases) {
    Choose(advanced, control::组合框_控制, c.word);
    // Plants foreign items and a selection, so a refill that does nothing or only appends is
    // caught.
    advanced.SetItems(control::组合框_控制2, {"x", "y", "z"});
    advanced.SetSelectedIndex(control::组合框_控制2, 1);  // an earlier choice never carries over
    RefillControlChoices(advanced);
    EXPECT_EQ(advanced.State(control::组合框_控制2).items, c.items) << c.word;
    EXPECT_EQ(Choice(advanced, control::组合框_控制2), c.chosen) << c.word;
  }
  // The quick editor offers only the alarm.
  EXPECT_EQ(quick.State(control::组合框_控制).items, (Lines{"", "报警"}));
  EXPECT_EQ(advanced.State(control::组合框_控制).items, (Lines{"", "找色", "找图", "报警"}));
}

TEST_F(StepEditorControlsTest, KeyDropDownsOfferTheEightyOneKeys) {
  for (const char* combo : {control::组合框_键盘操作, control::组合框_组合键键盘}) {
    const Lines items = advanced.State(combo).items;
    // Asserted because the checks below index into the list. The starts at 7, 17 and 29 leave room
    // for ten digits and twelve function keys before the letters.
    ASSERT_EQ(items.size(), 81u) << combo;
    EXPECT_EQ(items.front(), "Enter(回车)");
    EXPECT_EQ(items[7], "1");
    EXPECT_EQ(items[17], "F1");
    EXPECT_EQ(items[29], "A");
    EXPECT_EQ(items.back(), "/");
  }
  EXPECT_EQ(quick.State(control::组合框_键盘操作).items, advanced.State(control::组合框_键盘操作).items);
}

TEST_F(StepEditorControlsTest, FailedColourCheckKeepsEarlierLinesAndTheFields) {
  Fill(3);
  advanced.SetText(control::编辑框_坐标X, "1");
  advanced.SetText(control::编辑框_坐标Y, "2");
  advanced.SetChecked(control::选择框_脚本颜色判断, true);
  // The bar and the colour are missing, so this step fails when the press builds it.
  advanced.SetText(control::编辑框_脚本颜色判断, "100,200");
  Choose(advanced, control::组合框_鼠标操作, "左键双击");
  const StepBuild build = PressInsert(advanced, list, EditorKind::Advanced, InsertWhere::After);
  EXPECT_EQ(build.message, "坐标颜色格式错误!");
  // A failed build names the control to focus along with its message.
  EXPECT_EQ(build.focus, control::组合框_跳转_子脚本);
  // A ticked colour check keeps the move out; the mouse line stays, numbered with the rest.
  EXPECT_EQ(list.LineTexts(), (Lines{"L1", "L2", "L3", "鼠标:左键双击"}));
  EXPECT_EQ(Numbers(), (Lines{"1", "2", "3", "4"}));
  EXPECT_EQ(advanced.Text(control::编辑框_脚本颜色判断), "100,200");
  EXPECT_EQ(Choice(advanced, control::组合框_鼠标操作), "左键双击");
  EXPECT_TRUE(advanced.Checked(control::选择框_脚本颜色判断));
}

TEST_F(StepEditorControlsTest, TheColourTickDecidesBetweenMoveAndColourCheck) {
  advanced.SetText(control::编辑框_坐标X, "1");
  advanced.SetText(control::编辑框_坐标Y, "2");
  advanced.SetChecked(control::选择框_脚本颜色判断, true);
  advanced.SetText(control::编辑框_脚本颜色判断, "100,200");
  // Unticking leaves the malformed text in its box; that text does no harm while the tick is off.
  advanced.SetChecked(control::选择框_脚本颜色判断, false);  // unticked the check builds the move...
  PressInsert(advanced, list, EditorKind::Advanced, InsertWhere::After);
  EXPECT_EQ(list.LineTexts(), (Lines{"移动:1,2"}));

  // The successful press above cleared the boxes, so they are filled again.
  advanced.SetText(control::编辑框_坐标X, "3");
  advanced.SetText(control::编辑框_坐标Y, "4");
  advanced.SetText(control::编辑框_脚本颜色判断, "100,200");
  advanced.SetChecked(control::选择框_脚本颜色判断, true);  // ...ticked it keeps it out and fails
  Choose(advanced, control::组合框_鼠标操作, "右键单击");
  EXPECT_EQ(PressInsert(advanced, list, EditorKind::Advanced, InsertWhere::After).message, "坐标颜色格式错误!");
  EXPECT_EQ(list.LineTexts(), (Lines{"移动:1,2", "鼠标:右键单击"}));
}

TEST_F(StepEditorControlsTest, AdvancedPressBuildsFromTheWindowDefaults) {
  // With the window as it opens, ticking the find-picture step builds the default search.
  Choose(advanced, control::组合框_组合键键盘, "A");  // the modifier starts at "Ctrl"
  advanced.SetChecked(control::选择框_脚本找图, true);
  // The picture action starts at 跳转到, so this box is read as a jump target and written as 12行.
  advanced.SetText(control::编辑框_跳转_脚本名1, "12");
  advanced.SetText(control::编辑框_执行子脚本, "打怪.txt");
  advanced.SetText(control::编辑框_脚本次, "2");
  // The activate line takes its operand from the sub-script box, so 打怪.txt appears in two of the
  // lines expected below.
  advanced.SetChecked(control::选择框_激活窗口, true);
  const StepBuild build = PressInsert(advanced, list, EditorKind::Advanced, InsertWhere::After);
  ASSERT_FALSE(build.Failed()) << build.message;
  // The lines follow a fixed order, not the order in which the controls were filled.
  EXPECT_EQ(list.LineTexts(), (Lines{"组合键:Ctrl+A", "执行子脚本:打怪.txt|2次", "激活窗口:打怪.txt",
                                     "寻找图片:(物品图片.bmp)|0,0,800,600|0.9|找到|跳转到|12行"}));
  EXPECT_EQ(Numbers(), (Lines{"1", "2", "3", "4"}));
}

TEST_F(StepEditorControlsTest, AdvancedClearResetsFieldsTicksAndTheBrowseRow) {
  advanced.SetText(control::编辑框_坐标X, "1");
  advanced.SetText(control::编辑框_发送文本, "t");
  advanced.SetText(control::编辑框_脚本颜色判断, "1,2|FFFFFF");
  advanced.SetText(control::编辑框_跳转_脚本名, "3");
  advanced.SetText(control::编辑框_跳转_脚本名1, "4");
  advanced.SetText(control::编辑框_执行子脚本, "a.txt");
  advanced.SetText(control::编辑框_脚本次, "5");
  for (const char* box : {control::选择框_脚本颜色判断, control::选择框_激活窗口, control::选择框_脚本找图})
    advanced.SetChecked(box, true);
  Choose(advanced, control::组合框_跳转_子脚本, "执行子脚本");
  // Both actions are tried in turn to show that the browse button and the label replace each
  // other. The second leaves the label visible, so the clear has something to hide.
  ColourActionChosen(advanced);
  EXPECT_TRUE(advanced.Visible(control::按钮_浏览));
  EXPECT_FALSE(advanced.Visible(control::标签39));
  Choose(advanced, control::组合框_跳转_子脚本, "跳转到");
  ColourActionChosen(advanced);
  EXPECT_TRUE(advanced.Visible(control::标签39));
  EXPECT_FALSE(advanced.Visible(control::按钮_浏览));

  ClearEditorFields(advanced, EditorKind::Advanced);
  for (const char* box :
       {control::编辑框_坐标X, control::编辑框_发送文本, control::编辑框_脚本颜色判断, control::编辑框_跳转_脚本名,
        control::编辑框_跳转_脚本名1, control::编辑框_执行子脚本, control::编辑框_脚本次}) {
    EXPECT_EQ(advanced.Text(box), "") << box;
  }
  for (const char* box : {control::选择框_脚本颜色判断, control::选择框_激活窗口, control::选择框_脚本找图}) {
    EXPECT_FALSE(advanced.Checked(box)) << box;
  }
  // Goes through the controls by kind instead of by name, so a drop-down added to the window is
  // covered too. Defaults such as Ctrl are gone after a clear; they do not come back.
  for (const std::string& name : advanced.Names()) {
    if (advanced.State(name).kind == ControlKind::Combo) {
      EXPECT_EQ(advanced.SelectedIndex(name), -1) << name;
    }
  }
  for (const char* hidden :
       {control::标签39, control::按钮_浏览, control::标签2, control::按钮_浏览1, control::外形框_找图鼠标操作}) {
    EXPECT_FALSE(advanced.Visible(hidden)) << hidden;
  }
  // The find-picture settings keep their values for the next step.
  EXPECT_EQ(advanced.Text(control::编辑框_找图范围), "0,0,800,600");
}

// What each action of the find-picture step shows: the "行" of a jump, the browse button of a
// sub-script, or the frame of the mouse action with its offsets (and no name).
TEST_F(StepEditorControlsTest, ThePictureActionShowsTheFieldsItUses) {
  // The flags are the expected visibility of the label, the browse button and the frame; the one
  // called name is whether the name box is enabled, since that box is greyed and not hidden.
  struct Case {
    const char* action;
    bool line_label, browse, name, mouse_frame;
  };
  const Case cases[] = {
      {"跳转到", true, false, true, false},
      {"执行子脚本", false, true, true, false},
      {"鼠标操作", false, false, false, true},
      {"", false, false, true, false},
  };
  for (const Case& c : cases) {
    // From the state that differs the most.
    Choose(advanced, control::组合框_跳转_子脚本1, std::string(c.action) == "鼠标操作" ? "跳转到" : "鼠标操作");
    PictureActionChosen(advanced);
    // The empty action stands for index -1, which Choose cannot set because it looks for an item
    // by its text.
    if (*c.action) {
      Choose(advanced, control::组合框_跳转_子脚本1, c.action);
    } else {
      advanced.SetSelectedIndex(control::组合框_跳转_子脚本1, -1);
    }
    PictureActionChosen(advanced);
    EXPECT_EQ(advanced.Visible(control::标签2), c.line_label) << c.action;
    EXPECT_EQ(advanced.Visible(control::按钮_浏览1), c.browse) << c.action;
    EXPECT_EQ(advanced.Enabled(control::编辑框_跳转_脚本名1), c.name) << c.action;
    EXPECT_EQ(advanced.Visible(control::外形框_找图鼠标操作), c.mouse_frame) << c.action;
  }
}

// After a clear every drop-down is empty; choosing an action fills in the outcome (and the
// mouse action), so a press never writes a step with an empty outcome or mouse action.
TEST_F(StepEditorControlsTest, ChoosingAnActionAfterAClearFillsItsEmptyDropDowns) {
  ClearEditorFields(advanced, EditorKind::Advanced);
  advanced.SetChecked(control::选择框_脚本颜色判断, true);
  advanced.SetText(control::编辑框_脚本颜色判断, "1,2|FFFFFF");
  Choose(advanced, control::组合框_跳转_子脚本, "执行子脚本");
  // No outcome is chosen here, so the 满足 in the line expected below comes from this handler.
  ColourActionChosen(advanced);
  advanced.SetText(control::编辑框_跳转_脚本名, "a.txt");
  advanced.SetChecked(control::选择框_脚本找图, true);
  Choose(advanced, control::组合框_跳转_子脚本1, "鼠标操作");
  PictureActionChosen(advanced);
  EXPECT_EQ(Choice(advanced, control::组合框_找图鼠标操作), "左键单击");
  const StepBuild build = PressInsert(advanced, list, EditorKind::Advanced, InsertWhere::After);
  ASSERT_FALSE(build.Failed()) << build.message;
  // The search range, the similarity and the offsets 10,10 were not typed in: they are window
  // defaults that outlive the clear.
  EXPECT_EQ(list.LineTexts(), (Lines{"颜色判断:1,2|FFFFFF|满足|执行子脚本|a.txt",
                                     "寻找图片:(物品图片.bmp)|0,0,800,600|0.9|找到|鼠标操作|左键单击(偏移10,10)"}));

  // A choice the user made is kept.
  Choose(advanced, control::组合框_脚本满足1, "没找到");
  Choose(advanced, control::组合框_找图鼠标操作, "右键按下");
  Choose(advanced, control::组合框_跳转_子脚本1, "鼠标操作");
  PictureActionChosen(advanced);
  EXPECT_EQ(Choice(advanced, control::组合框_脚本满足1), "没找到");
  EXPECT_EQ(Choice(advanced, control::组合框_找图鼠标操作), "右键按下");
  Choose(advanced, control::组合框_脚本满足, "不满足");
  Choose(advanced, control::组合框_跳转_子脚本, "跳转到");
  ColourActionChosen(advanced);
  EXPECT_EQ(Choice(advanced, control::组合框_脚本满足), "不满足");
}

TEST_F(StepEditorControlsTest, TheAdvancedEditorOpensShowingWhatItsDefaultActionUses) {
  // Brings the visible controls in line with the default choices, since no choice has been made
  // yet that would call the handlers.
  PrepareAdvancedEditor(advanced);  // the picture action starts at "跳转到", the colour one at none
  EXPECT_TRUE(advanced.Visible(control::标签2));
  for (const char* hidden : {control::按钮_浏览1, control::外形框_找图鼠标操作, control::标签39, control::按钮_浏览}) {
    EXPECT_FALSE(advanced.Visible(hidden)) << hidden;
  }
}

TEST_F(StepEditorControlsTest, QuickClearEmptiesEveryEditorField) {
  for (const char* box : {control::编辑框_坐标X, control::编辑框_坐标Y, control::编辑框_延时, control::编辑框_发送文本})
    quick.SetText(box, "9");
  for (const char* combo :
       {control::组合框_鼠标操作, control::组合框_键盘操作, control::组合框_按键类, control::组合框_控制}) {
    // Index 1 of 组合框_控制 is 报警, as its first item is empty. The refill below therefore selects 1次
    // in the second drop-down, and the clear has a selection to remove there as well.
    quick.SetSelectedIndex(combo, 1);
  }
  RefillControlChoices(quick);
  ClearEditorFields(quick, EditorKind::Quick);
  for (const char* box :
       {control::编辑框_坐标X, control::编辑框_坐标Y, control::编辑框_延时, control::编辑框_发送文本}) {
    EXPECT_EQ(quick.Text(box), "") << box;
  }
  for (const char* combo : {control::组合框_鼠标操作, control::组合框_键盘操作, control::组合框_按键类,
                            control::组合框_控制, control::组合框_控制2}) {
    EXPECT_EQ(quick.SelectedIndex(combo), -1) << combo;
  }
}

TEST_F(StepEditorControlsTest, SelectedRowShowsItsLine) {
  Fill(3);
  advanced.SetText(control::编辑框_脚本内容, "kept");
  ShowSelectedLine(advanced, list);  // no row selected: nothing changes
  EXPECT_EQ(advanced.Text(control::编辑框_脚本内容), "kept");
  // Index 1 is the second row, so the box must change from "kept" to L2.
  list.Select(1);
  ShowSelectedLine(advanced, list);
  EXPECT_EQ(advanced.Text(control::编辑框_脚本内容), "L2");
}

}  // namespace
}  // namespace qs
