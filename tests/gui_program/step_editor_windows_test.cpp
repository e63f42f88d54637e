// The two step editors in their windows, driven as a user drives them: fields filled, rows
// chosen in the list and buttons clicked, with the list, the view and the fields checked after.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <string>
#include <vector>

#include "app/gui/control_window.h"
#include "core/control_names.h"
#include "gui_program/program_windows_fixture.h"
#include "script/script_file.h"

namespace qs::test {
namespace {

using Lines = std::vector<std::string>;

// What the next message box showed, and its OK pressed.
struct SeenBox {
  QString text;
  QString title;
  // Starts as Warning, so the check for NoIcon cannot pass on a value that was never filled in.
  QMessageBox::Icon icon = QMessageBox::Warning;
  QWidget* parent = nullptr;  // the window it opened over
};

// The helpers take the window as an argument because the main window and the advanced editor have
// controls of the same names, such as 按钮_插入. The lists behind them are separate, and the tests
// check that one editor leaves the other's alone.
class StepEditorWindowsTest : public ProgramWindowsTest {
 protected:
  ControlWindow& OpenAdvanced() {
    Click(control::按钮_高级脚本编辑器);
    ControlWindow* editor = windows->Companion("高级脚本编辑器");
    // EXPECT rather than ASSERT, because a fatal assertion works only in a function that returns
    // void.
    EXPECT_NE(editor, nullptr);
    return *editor;
  }
  static void Type(ControlWindow& window, const char* box, const QString& text) {
    auto* edit = window.ControlAs<QLineEdit>(box);
    ASSERT_NE(edit, nullptr) << box;
    edit->clear();
    edit->insert(text);  // as an input method commits it: key clicks know ASCII only
  }
  static void Choose(ControlWindow& window, const char* combo, const QString& item) {
    auto* box = window.ControlAs<QComboBox>(combo);
    ASSERT_NE(box, nullptr) << combo;
    // findText() gives -1 for an item the combo does not offer. Some combos are filled by an
    // earlier choice, so the order of Choose() calls matters.
    const int index = box->findText(item);
    ASSERT_GE(index, 0) << combo << " has no " << item.toStdString();
    box->setCurrentIndex(index);
    // setCurrentIndex() from code does not emit activated(), which Qt keeps for choices made by
    // the user, so it is emitted by hand.
    emit box->activated(index);  // as a user's choice arrives
  }
  static void Press(ControlWindow& window, const char* button) {
    auto* widget = window.ControlAs<QAbstractButton>(button);
    ASSERT_NE(widget, nullptr) << button;
    QTest::mouseClick(widget, Qt::LeftButton);
  }
  // The user chooses a row of the window's list.
  static void ChooseRow(ControlWindow& window, int row) {
    auto* view = window.ControlAs<QTreeView>(control::超级列表框_脚本编辑);
    ASSERT_NE(view, nullptr);
    // Goes through the view, as a click would, and not through ScriptList, so the path from the
    // view's selection to the list is tested too.
    view->setCurrentIndex(view->model()->index(row, 0));
  }
  // The view's rows as "number text", once the view has caught up with the list.
  static std::vector<QString> ViewRows(ControlWindow& window, const char* list = control::超级列表框_脚本编辑) {
    // Reads the model behind the view, so the tests compare what the user sees and not only what
    // ScriptList holds. Column 0 is the row's number and column 1 its text.
    auto* view = window.ControlAs<QTreeView>(list);
    std::vector<QString> rows;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
      rows.push_back(view->model()->index(row, 0).data().toString() + " " +
                     view->model()->index(row, 1).data().toString());
    }
    return rows;
  }
  static int ViewSelectedRow(ControlWindow& window) {
    auto* view = window.ControlAs<QTreeView>(control::超级列表框_脚本编辑);
    const QModelIndexList selected = view->selectionModel()->selectedRows();
    // -1 stands for no selected row and for several selected rows alike.
    return selected.size() == 1 ? selected[0].row() : -1;
  }
  // Presses OK on the next message box and keeps what it showed.
  void WatchForBox() {
    // Has to be called before the press that opens the box: the press does not return while a
    // modal box is open, and the timer fires inside the box's own event loop.
    QTimer::singleShot(0, [this] { PollBox(); });
  }
  // Looks again every 10 ms until a message box is visible, then handles that one and stops. Each
  // expected box therefore needs its own WatchForBox().
  void PollBox() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
        // Everything is noted before OK is clicked, because the box may not outlive the click.
        boxes.push_back({box->text(), box->windowTitle(), box->icon(), box->parentWidget()});
        box->button(QMessageBox::Ok)->click();
        return;
      }
    }
    QTimer::singleShot(10, [this] { PollBox(); });
  }

  // Grows over the whole test, so the second box is boxes[1].
  std::vector<SeenBox> boxes;
};

TEST_F(StepEditorWindowsTest, QuickEditorInsertsAfterTheChosenRowAndClearsItsFields) {
  Start();
  ScriptList& list = program->Env().lists.editor;
  list.SetLines({"L1", "L2", "L3", "L4", "L5"});
  ControlWindow& main = windows->MainWindow();
  // Rows count from 0, so this is L3, shown with the number 3.
  ChooseRow(main, 2);
  Type(main, control::编辑框_坐标X, "100");
  Type(main, control::编辑框_坐标Y, "200");
  Choose(main, control::组合框_鼠标操作, "左键单击");
  Type(main, control::编辑框_延时, "500");
  Click(control::按钮_插入);
  // One press makes a row for each filled field, here in the order move, mouse, delay, directly
  // after L3.
  EXPECT_EQ(list.LineTexts(), (Lines{"L1", "L2", "L3", "移动:100,200", "鼠标:左键单击", "延时:500", "L4", "L5"}));
  EXPECT_EQ(ViewRows(main), (std::vector<QString>{"1 L1", "2 L2", "3 L3", "4 移动:100,200", "5 鼠标:左键单击",
                                                  "6 延时:500", "7 L4", "8 L5"}));
  // The selection stays on L3 and does not move to the new rows. The next insertion depends on
  // that.
  EXPECT_EQ(ViewSelectedRow(main), 2);
  EXPECT_EQ(main.ControlAs<QLineEdit>(control::编辑框_坐标X)->text(), "");
  EXPECT_EQ(main.ControlAs<QComboBox>(control::组合框_鼠标操作)->currentIndex(), -1);

  // A key chosen by the user sets the press; the alarm offers its counts, "1次" first.
  Choose(main, control::组合框_键盘操作, "Tab");
  EXPECT_EQ(main.ControlAs<QComboBox>(control::组合框_按键类)->currentText(), "按下");
  Choose(main, control::组合框_控制, "报警");
  auto* counts = main.ControlAs<QComboBox>(control::组合框_控制2);
  // The second combo's items come from the choice in 组合框_控制, so they are checked after that
  // choice.
  EXPECT_EQ(counts->count(), 8);
  EXPECT_EQ(counts->currentText(), "1次");
  Click(control::按钮_向后插入);  // before the chosen row
  // Inserted before row 2, the two new rows take places 2 and 3 and push L3 down to 4.
  EXPECT_EQ(list.LineText(2), "键盘:Tab|按下");
  EXPECT_EQ(list.LineText(3), "报警:1次");
  EXPECT_EQ(list.LineText(4), "L3");

  ChooseRow(main, 0);
  Click(control::按钮_删除单行脚本);
  // Eight rows after the first insertion and two more from the second make ten, less the one
  // deleted.
  EXPECT_EQ(list.RowCount(), 9);
  // The rows are numbered afresh after a deletion, and the selection stays at the same place, now
  // on the row that moved up.
  EXPECT_EQ(ViewRows(main).front(), "1 L2");
  EXPECT_EQ(ViewSelectedRow(main), 0);
  Click(control::按钮_清除脚本);
  EXPECT_EQ(list.RowCount(), 0);
  EXPECT_TRUE(ViewRows(main).empty());
}

TEST_F(StepEditorWindowsTest, AdvancedEditorBuildsEveryKindIntoItsOwnList) {
  Start();
  ControlWindow& editor = OpenAdvanced();
  Choose(editor, control::组合框_组合键键盘, "A");
  Choose(editor, control::组合框_控制, "找图");
  // Chosen after 找图, since the first combo decides what the second one offers.
  Choose(editor, control::组合框_控制2, "暂停");
  editor.ControlAs<QAbstractButton>(control::选择框_脚本颜色判断)->click();
  Type(editor, control::编辑框_脚本颜色判断, "120,85|FF8800");
  Choose(editor, control::组合框_跳转_子脚本, "跳转到");
  // This label belongs to the jump action: it shows once 跳转到 is chosen and is hidden again when
  // the insertion clears the fields.
  EXPECT_TRUE(editor.ControlAs<QWidget>(control::标签39)->isVisible());
  Type(editor, control::编辑框_跳转_脚本名, "12");
  Press(editor, control::按钮_插入);
  ScriptList& list = program->Env().lists.advanced_editor;
  // Ctrl and 满足 were not chosen by the test, so they are what the window has preselected.
  EXPECT_EQ(list.LineTexts(), (Lines{"组合键:Ctrl+A", "找图:暂停", "颜色判断:120,85|FF8800|满足|跳转到|12"}));
  EXPECT_TRUE(program->Env().lists.editor.LineTexts().empty()) << "the main window's list is another";
  EXPECT_FALSE(editor.ControlAs<QAbstractButton>(control::选择框_脚本颜色判断)->isChecked());
  EXPECT_FALSE(editor.ControlAs<QWidget>(control::标签39)->isVisible());
  EXPECT_EQ(editor.ControlAs<QLineEdit>(control::编辑框_脚本颜色判断)->text(), "");
  EXPECT_EQ(ViewRows(editor).back(), "3 颜色判断:120,85|FF8800|满足|跳转到|12");
}

TEST_F(StepEditorWindowsTest, AFailedCheckSaysWhyMovesTheFocusAndKeepsTheFields) {
  Start();
  ControlWindow& editor = OpenAdvanced();
  Choose(editor, control::组合框_鼠标操作, "右键单击");
  editor.ControlAs<QAbstractButton>(control::选择框_脚本颜色判断)->click();
  // There is a position but no "|" and colour after it, as in 120,85|FF8800, so the colour step is
  // refused.
  Type(editor, control::编辑框_脚本颜色判断, "100,200");
  WatchForBox();
  Press(editor, control::按钮_插入);
  ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));
  EXPECT_EQ(boxes[0].text, "坐标颜色格式错误!");
  EXPECT_EQ(boxes[0].title, "青梭提示");
  EXPECT_EQ(boxes[0].icon, QMessageBox::NoIcon);
  EXPECT_EQ(boxes[0].parent, &editor) << "over the editor, not the main window";
  // Asked of the editor window, not of the application, so the answer does not depend on which
  // window is active.
  EXPECT_EQ(editor.focusWidget(), editor.ControlAs<QWidget>(control::组合框_跳转_子脚本));
  ScriptList& list = program->Env().lists.advanced_editor;
  // The mouse step comes before the colour step and is already in the list when the check fails.
  // It stays there.
  EXPECT_EQ(list.LineTexts(), (Lines{"鼠标:右键单击"}));
  EXPECT_EQ(ViewRows(editor), (std::vector<QString>{"1 鼠标:右键单击"}));  // numbered all the same
  EXPECT_EQ(editor.ControlAs<QLineEdit>(control::编辑框_脚本颜色判断)->text(), "100,200");

  // The find-picture step's check focuses its own action combo.
  Press(editor, control::按钮_清空选项);
  editor.ControlAs<QAbstractButton>(control::选择框_脚本找图)->click();
  // The sub-script action is chosen but no script name is given, which is what the second box
  // complains about.
  Choose(editor, control::组合框_跳转_子脚本1, "执行子脚本");
  WatchForBox();
  Press(editor, control::按钮_插入);
  ASSERT_TRUE(PumpUntil([&] { return boxes.size() == 2; }));
  EXPECT_EQ(boxes[1].text, "请填写需要执行的脚本名!");
  EXPECT_EQ(editor.focusWidget(), editor.ControlAs<QWidget>(control::组合框_跳转_子脚本1));
}

TEST_F(StepEditorWindowsTest, AdvancedRowsMoveChangeAndGoWithTheChosenRow) {
  Start();
  ControlWindow& editor = OpenAdvanced();
  ScriptList& list = program->Env().lists.advanced_editor;
  list.SetLines({"L1", "L2", "L3", "L4", "L5"});
  auto* content = editor.ControlAs<QLineEdit>(control::编辑框_脚本内容);
  ChooseRow(editor, 2);
  EXPECT_EQ(content->text(), "L3");

  Press(editor, control::按钮_上移脚本);
  // The row trades places with the one above it, and the selection goes along, so pressing again
  // would move the same line.
  EXPECT_EQ(list.LineTexts(), (Lines{"L1", "L3", "L2", "L4", "L5"}));
  EXPECT_EQ(ViewSelectedRow(editor), 1);
  EXPECT_EQ(ViewRows(editor)[1], "2 L3");  // the numbers stay
  EXPECT_EQ(content->text(), "L3");

  Press(editor, control::按钮_下移脚本);
  Press(editor, control::按钮_下移脚本);
  // Two presses take L3 from row 1 past L2 and L4 to row 3.
  EXPECT_EQ(list.LineTexts(), (Lines{"L1", "L2", "L4", "L3", "L5"}));
  EXPECT_EQ(ViewSelectedRow(editor), 3);

  Type(editor, control::编辑框_脚本内容, "延时:9");
  // Writes the content field's text over the chosen row.
  Press(editor, control::按钮1);
  EXPECT_EQ(ViewRows(editor)[3], "4 延时:9");

  ChooseRow(editor, 2);
  Press(editor, control::按钮_删除单行脚本);
  EXPECT_EQ(ViewRows(editor), (std::vector<QString>{"1 L1", "2 L2", "3 延时:9", "4 L5"}));
  // Row 2 was L4. The row after it moves up into the selected place, and the content field follows
  // to its text.
  EXPECT_EQ(ViewSelectedRow(editor), 2);
  EXPECT_EQ(content->text(), "延时:9");

  ChooseRow(editor, 0);
  Press(editor, control::按钮_上移脚本);  // the first row stays where it is
  EXPECT_EQ(list.LineTexts(), (Lines{"L1", "L2", "延时:9", "L5"}));
  EXPECT_EQ(ViewSelectedRow(editor), 0);
}

TEST_F(StepEditorWindowsTest, AdvancedFileButtonsWorkOnItsOwnListAndBoxes) {
  Start();
  ControlWindow& editor = OpenAdvanced();
  const auto script = data.Path() / "脚本" / "打怪.txt";
  ASSERT_TRUE(WriteScriptFile(script, {"延时:1", "文本:甲"}));
  // Arranged before the press, because the dialog opens while the press is being handled.
  ChooseInNextFileDialog(QString::fromStdString(script.string()));
  Press(editor, control::按钮_导入编辑脚本);
  EXPECT_EQ(program->Env().lists.advanced_editor.LineTexts(), (Lines{"延时:1", "文本:甲"}));
  EXPECT_TRUE(program->Env().lists.editor.LineTexts().empty());
  EXPECT_EQ(ViewRows(editor), (std::vector<QString>{"1 延时:1", "2 文本:甲"}));

  // Each browse button names the chosen script, without its folder, in the box of its row. The
  // find-picture step's button shows with its sub-script action.
  Choose(editor, control::组合框_跳转_子脚本1, "执行子脚本");
  EXPECT_TRUE(editor.ControlAs<QWidget>(control::按钮_浏览1)->isVisible());
  for (const auto& [button, box] : {std::pair{control::按钮_加入脚本浏览, control::编辑框_执行子脚本},
                                    std::pair{control::按钮_浏览1, control::编辑框_跳转_脚本名1}}) {
    // The arrangement covers one dialog, so it is made again for each button.
    ChooseInNextFileDialog(QString::fromStdString(script.string()));
    Press(editor, button);
    EXPECT_EQ(editor.ControlAs<QLineEdit>(box)->text(), "打怪.txt") << box;
  }
}

TEST_F(StepEditorWindowsTest, ThePictureActionShowsItsOwnFields) {
  Start();
  ControlWindow& editor = OpenAdvanced();
  auto* frame = editor.ControlAs<QWidget>(control::外形框_找图鼠标操作);
  auto* name = editor.ControlAs<QWidget>(control::编辑框_跳转_脚本名1);
  ASSERT_NE(frame, nullptr);
  // Checks the state before any choice, so that the later changes can be put down to the chosen
  // action.
  EXPECT_FALSE(frame->isVisible()) << "the window opens with the jump action";
  EXPECT_TRUE(editor.ControlAs<QWidget>(control::标签2)->isVisible());

  Choose(editor, control::组合框_跳转_子脚本1, "鼠标操作");
  EXPECT_TRUE(frame->isVisible());
  EXPECT_TRUE(editor.ControlAs<QWidget>(control::组合框_找图鼠标操作)->isVisible());
  EXPECT_FALSE(name->isEnabled());
  EXPECT_FALSE(editor.ControlAs<QWidget>(control::标签2)->isVisible());
  Choose(editor, control::组合框_找图鼠标操作, "右键单击");
  // Only the X offset is typed. The 10 for Y in the expected line, the picture's name, the area
  // and the 0.9 are the window's own values.
  Type(editor, control::编辑框_偏移X, "-3");
  editor.ControlAs<QAbstractButton>(control::选择框_脚本找图)->click();
  Press(editor, control::按钮_插入);
  EXPECT_EQ(program->Env().lists.advanced_editor.LineTexts(),
            (Lines{"寻找图片:(物品图片.bmp)|0,0,800,600|0.9|找到|鼠标操作|右键单击(偏移-3,10)"}));
  EXPECT_FALSE(frame->isVisible()) << "cleared: no action chosen";
  EXPECT_TRUE(name->isEnabled());

  Choose(editor, control::组合框_跳转_子脚本1, "鼠标操作");
  // Choosing the action again after the clearing brings back its preselected items, not the 右键单击
  // chosen before.
  EXPECT_EQ(editor.ControlAs<QComboBox>(control::组合框_找图鼠标操作)->currentText(), "左键单击");
  EXPECT_EQ(editor.ControlAs<QComboBox>(control::组合框_脚本满足1)->currentText(), "找到");
  Choose(editor, control::组合框_跳转_子脚本1, "跳转到");
  EXPECT_FALSE(frame->isVisible());
  EXPECT_TRUE(name->isEnabled());
}

// Text pasted or typed with line breaks into a field never splits a script line.
TEST_F(StepEditorWindowsTest, AFieldsLineBreaksNeverReachAScriptLine) {
  Start();
  ControlWindow& editor = OpenAdvanced();
  ScriptList& list = program->Env().lists.advanced_editor;
  Type(editor, control::编辑框_发送文本, "甲\r\n乙\n丙");
  Press(editor, control::按钮_插入);
  ASSERT_EQ(list.RowCount(), 1);
  // A "\r\n" pair becomes one space, not two, and a lone "\n" also becomes one.
  EXPECT_EQ(list.LineText(0), "文本:甲 乙 丙");

  ChooseRow(editor, 0);
  // The content field goes by another button and another path into the list, so it is checked
  // separately. Without the replacement this text would be two script lines in a file.
  Type(editor, control::编辑框_脚本内容, "延时:1\n延时:2");
  Press(editor, control::按钮1);
  EXPECT_EQ(list.LineTexts(), (Lines{"延时:1 延时:2"}));

  ControlWindow& main = windows->MainWindow();
  Type(main, control::编辑框_发送文本, "a\nb");
  Click(control::按钮_插入);
  EXPECT_EQ(program->Env().lists.editor.LineTexts(), (Lines{"文本:a b"}));
}

TEST_F(StepEditorWindowsTest, RowButtonsDoNothingWithoutAChosenRow) {
  Start();
  ControlWindow& editor = OpenAdvanced();
  ScriptList& list = program->Env().lists.advanced_editor;
  // The uneven numbers would show a renumbering, which a comparison of the texts alone would miss.
  list.SetRows({{"1", "A"}, {"3", "B"}, {"6", "C"}});  // an import's numbers, with gaps
  const std::vector<QString> rows = {"1 A", "3 B", "6 C"};
  ASSERT_EQ(ViewRows(editor), rows);
  ASSERT_EQ(ViewSelectedRow(editor), -1);
  // Gives 按钮1 something to write, so the rows stay unchanged for lack of a chosen row and not for
  // lack of text.
  Type(editor, control::编辑框_脚本内容, "延时:1");
  for (const char* button :
       {control::按钮_删除单行脚本, control::按钮1, control::按钮_上移脚本, control::按钮_下移脚本}) {
    Press(editor, button);
    EXPECT_EQ(ViewRows(editor), rows) << button;
    EXPECT_EQ(list.SelectedRow(), -1) << button;
  }
  EXPECT_EQ(editor.ControlAs<QLineEdit>(control::编辑框_脚本内容)->text(), "延时:1");
}

TEST_F(StepEditorWindowsTest, TheTransferButtonPutsTheEditedRowsIntoTheRunList) {
  Start();
  program->Env().lists.main.SetLines({"old 1", "old 2", "old 3"});
  ControlWindow& editor = OpenAdvanced();
  ScriptList& edited = program->Env().lists.advanced_editor;
  edited.SetRows({{"1", "延时:1"}, {"3", "文本:甲"}});
  Press(editor, control::按钮_调试);
  // The transferred rows replace the three old ones and are not added to them.
  EXPECT_EQ(program->Env().lists.main.LineTexts(), (Lines{"延时:1", "文本:甲"}));
  // The run list numbers the rows 1 and 2, while the edited list keeps its 1 and 3.
  EXPECT_EQ(ViewRows(windows->MainWindow(), control::超级列表框_脚本), (std::vector<QString>{"1 延时:1", "2 文本:甲"}));
  EXPECT_EQ(ViewRows(editor), (std::vector<QString>{"1 延时:1", "3 文本:甲"})) << "the edited list stays";
  EXPECT_TRUE(program->Env().lists.editor.LineTexts().empty()) << "the quick editor's list is another";

  edited.Clear();
  // An empty edited list is transferred as well and leaves the run list empty.
  Press(editor, control::按钮_调试);
  EXPECT_TRUE(ViewRows(windows->MainWindow(), control::超级列表框_脚本).empty());
}

TEST_F(StepEditorWindowsTest, TheScreenshotButtonOpensTheToolBesideTheEditor) {
  Start();
  ControlWindow& editor = OpenAdvanced();
  Press(editor, control::按钮_截图工具);
  ControlWindow* tool = windows->Companion("截图工具");
  ASSERT_NE(tool, nullptr);
  EXPECT_TRUE(tool->isVisible());
  // Not modal, so the editor can still be used while the tool is open.
  EXPECT_FALSE(tool->isModal());
  EXPECT_TRUE(editor.isVisible());
}

TEST_F(StepEditorWindowsTest, TheSingleStepButtonRunsTheAdvancedEditorsChosenLine) {
  Start();
  program->BindWindow(window);
  ControlWindow& editor = OpenAdvanced();
  ScriptList& edited = program->Env().lists.advanced_editor;
  edited.SetLines({"延时:1", "延时:2", "延时:3"});
  // The quick editor's list gets rows too, so a step run from the wrong list would show in its
  // selection.
  program->Env().lists.editor.SetLines({"延时:1", "延时:2"});
  ChooseRow(editor, 1);
  Press(editor, control::按钮_单步调试);
  // A step is finished later than the press, so the move of the selection is waited for. Row 1 was
  // chosen, and the selection goes on to row 2.
  ASSERT_TRUE(PumpUntil([&] { return edited.SelectedRow() == 2; })) << "row 1 ran, row 2 is next";
  EXPECT_EQ(program->Env().lists.editor.SelectedRow(), -1) << "the quick editor's list did not run";
  Press(editor, control::按钮_单步调试);
  // Row 2 is the last of three, so the selection wraps round to row 0.
  ASSERT_TRUE(PumpUntil([&] { return edited.SelectedRow() == 0; })) << "after the last row the first is next";
}

}  // namespace
}  // namespace qs::test
