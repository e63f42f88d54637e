/*
 * Checks a tree view that shows a script list, in both directions. Changes made to the list, on
 * the GUI thread or a runner thread, must appear in the view's cells, selection and scroll
 * position without emitting userAction. Clicks and keys in the view must move the list's selected
 * row and emit that signal. The fixture binds 200 lines and shows the window before each test,
 * since the row positions and scrolling checked here depend on a laid-out view.
 */
#include "app/gui/script_list_binder.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <thread>

#include "app/gui/control_window.h"
#include "core/control_names.h"
#include "gui/fixture_window.h"
#include "gui/gui_wait.h"

namespace qs::test {
namespace {

// Numbers the lines from 1 while the rows count from 0, so row 199 holds "延时:200".
std::vector<std::string> Lines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back("延时:" + std::to_string(i));
  return lines;
}

class ScriptListBinderTest : public ::testing::Test {
 protected:
  ControlModel model{FixtureWindowSpec().id, FixtureWindowSpec().controls};
  ScriptList list{"主脚本"};
  ControlWindow window{FixtureWindowSpec(), model};
  QTreeView* view = window.ControlAs<QTreeView>(Q(control::超级列表框_脚本));
  QSignalSpy actions{&window, &ControlWindow::userAction};

  ScriptListBinderTest() {
    list.SetLines(Lines(200));
    window.BindList(Q(control::超级列表框_脚本), list);
    window.show();
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  QString Cell(int row, int column) const { return view->model()->index(row, column).data().toString(); }
  // Gives -1 when no row or more than one is selected, so a comparison with a row number also
  // proves that the selection is single.
  int SelectedViewRow() const {
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.front().row() : -1;
  }
};

TEST_F(ScriptListBinderTest, ShowsNumberAndLineUnderTheColumnTitles) {
  EXPECT_EQ(view->model()->rowCount(), 200);
  EXPECT_EQ(Cell(0, 0), Q("1"));
  EXPECT_EQ(Cell(199, 1), Q("延时:200"));
  EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString(), Q("行"));
  EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal).toString(), Q("脚本"));
  list.SetLines({"鼠标:左键单击"});
  EXPECT_EQ(view->model()->rowCount(), 1);
  EXPECT_EQ(Cell(0, 1), Q("鼠标:左键单击"));
}

TEST_F(ScriptListBinderTest, ALineChangeKeepsTheSelectionAndTheScrollPosition) {
  list.Select(150);
  list.ScrollTo(120);
  QScrollBar* bar = view->verticalScrollBar();
  ASSERT_GT(bar->value(), 0) << "the view scrolled down to the selection";
  const int scrolled = bar->value();

  list.SetLineText(150, "按键:回车");
  list.SetLineText(2, "延时:5");
  EXPECT_EQ(Cell(150, 1), Q("按键:回车"));
  EXPECT_EQ(Cell(2, 1), Q("延时:5"));
  EXPECT_EQ(SelectedViewRow(), 150);
  EXPECT_EQ(bar->value(), scrolled);

  // The same from a runner thread.
  std::thread runner([this] {
    for (int i = 0; i < 500; ++i) list.SetLineText(i % 200, "跳转:" + std::to_string(i));
  });
  runner.join();
  // The last write has i = 499, and 499 % 200 = 99, so row 99 is the one to wait for.
  EXPECT_TRUE(WaitFor([&] { return Cell(99, 1) == Q("跳转:499"); }));
  EXPECT_EQ(SelectedViewRow(), 150);
  EXPECT_EQ(bar->value(), scrolled);
  EXPECT_EQ(actions.size(), 0);
}

TEST_F(ScriptListBinderTest, SelectionsAndScrollTargetsFromARunnerThreadShowOnTheGuiThread) {
  std::thread runner([this] {
    for (int row = 0; row < 200; ++row) list.Select(row);
    list.Select(180);
    list.ScrollTo(180);
  });
  EXPECT_TRUE(WaitFor([&] { return SelectedViewRow() == 180; }));
  runner.join();
  // Serves events a little longer, so that a scroll posted after the awaited selection can still
  // take effect before positions are read.
  QTest::qWait(20);
  const QRect shown = view->visualRect(view->model()->index(180, 0));
  EXPECT_TRUE(view->viewport()->rect().intersects(shown)) << "row 180 is in view";
  EXPECT_EQ(actions.size(), 0) << "a row the runner selects starts nothing";
}

TEST_F(ScriptListBinderTest, ARowTheUserClicksIsSelectedInTheList) {
  const QRect row = view->visualRect(view->model()->index(1, 1));  // in view
  // Item views take mouse events on their viewport, and visualRect gives positions in the
  // viewport's coordinates.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
  EXPECT_TRUE(WaitFor([&] { return list.SelectedRow() == 1; }));
  ASSERT_EQ(actions.size(), 1);
  // Argument 1 of the signal carries the control's name.
  EXPECT_EQ(actions.front().at(1).toString(), Q(control::超级列表框_脚本));
  QTest::keyClick(view, Qt::Key_Down);
  EXPECT_EQ(list.SelectedRow(), 2) << "keys move the current row too";
  // One action for the click and one for the key.
  EXPECT_EQ(actions.size(), 2);
}

}  // namespace
}  // namespace qs::test
