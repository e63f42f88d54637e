#include "app/program/step_editor_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/control_names.h"
#include "core/window_tables.h"
#include "runner/runner_fixture.h"

namespace qs::test {
namespace {

using Lines = std::vector<std::string>;

// The advanced editor's buttons over its real controls and a list of four lines.
class AdvancedEditorActionsTest : public ::testing::Test {
 protected:
  AdvancedEditorActionsTest() { list.SetLines({"L1", "L2", "L3", "L4"}); }

  void Click(int row) {
    list.Select(row);
    ASSERT_TRUE(actions.Handle(control::超级列表框_脚本编辑));
  }
  std::string Box() const { return controls.Text(control::编辑框_脚本内容); }

  ControlModel controls{AdvancedEditorSpec().id, AdvancedEditorSpec().controls};
  ScriptList list{control::超级列表框_脚本编辑};
  RecordingMessages messages;
  StepEditorActions actions{EditorKind::Advanced, controls, list, messages};
};

// 修改 writes the box over the selected row, so the box must show that row whoever selected
// it: otherwise the line of the row shown before replaces it and a line is lost.
TEST_F(AdvancedEditorActionsTest, TheContentBoxFollowsTheSelectedRowWhoeverMovesIt) {
  Click(0);
  EXPECT_EQ(Box(), "L1");

  // A single step selects the row it runs on its own thread.
  std::thread([&] { list.Select(2); }).join();
  EXPECT_EQ(Box(), "L3");
  ASSERT_TRUE(actions.Handle(control::按钮1));
  EXPECT_EQ(list.LineTexts(), (Lines{"L1", "L2", "L3", "L4"})) << "修改 without an edit changes nothing";

  ASSERT_TRUE(actions.Handle(control::按钮_上移脚本));
  EXPECT_EQ(list.SelectedRow(), 1);
  EXPECT_EQ(Box(), "L3");
  ASSERT_TRUE(actions.Handle(control::按钮_删除单行脚本));
  EXPECT_EQ(Box(), list.LineText(list.SelectedRow()));

  // An edit of the box is what 修改 writes, into the row the box shows.
  Click(0);
  controls.SetText(control::编辑框_脚本内容, "延时:10");
  ASSERT_TRUE(actions.Handle(control::按钮1));
  EXPECT_EQ(list.LineText(0), "延时:10");
  EXPECT_EQ(list.RowCount(), 3);
}

TEST_F(AdvancedEditorActionsTest, AnInsertBeforeTheSelectedRowKeepsTheBoxOnThatRowsLine) {
  Click(1);
  list.InsertLine(1, "延时:5");  // the selection stays on the row it was on
  EXPECT_EQ(list.SelectedRow(), 2);
  EXPECT_EQ(Box(), "L2");
  list.Select(1);
  EXPECT_EQ(Box(), "延时:5");
}

}  // namespace
}  // namespace qs::test
