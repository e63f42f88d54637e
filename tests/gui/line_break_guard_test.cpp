// check_control_names: own controls - the windows and names here are made up for the test.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include "app/gui/control_window.h"
#include "gui/fixture_window.h"

namespace qs::test {
namespace {

class LineBreakGuardTest : public ::testing::Test {
 protected:
  ControlModel model{FixtureWindowSpec().id, FixtureWindowSpec().controls};
  ControlWindow window{FixtureWindowSpec(), model};
  QLineEdit* edit = window.ControlAs<QLineEdit>(Q("编辑框_脚本名"));
  QSignalSpy actions{&window, &ControlWindow::userAction};
};

TEST_F(LineBreakGuardTest, PastedTextBecomesOneLineWithTheCursorAfterIt) {
  struct Case {
    const char* pasted;
    const char* text;  // pasted between "左" and "右"
    int cursor;
  };
  const Case cases[] = {
      {"甲\r\n乙", "左甲 乙右", 4},  // CR LF: one blank
      {"甲\n乙", "左甲 乙右", 4},    // LF alone: a blank
      {"甲\r乙", "左甲乙右", 3},     // a lone CR is dropped
      {"\r\n", "左 右", 2},         {"行1\r\n行2\r\n", "左行1 行2 右", 7}, {"无换行", "左无换行右", 4},
  };
  for (const Case& c : cases) {
    model.SetText("编辑框_脚本名", "左右");
    edit->setCursorPosition(1);
    QGuiApplication::clipboard()->setText(Q(c.pasted));
    actions.clear();
    QTest::keySequence(edit, QKeySequence::Paste);
    EXPECT_EQ(edit->text(), Q(c.text)) << c.pasted;
    EXPECT_EQ(edit->cursorPosition(), c.cursor) << c.pasted;
    EXPECT_EQ(model.Text("编辑框_脚本名"), c.text) << c.pasted << ": the model holds what the box shows";
    EXPECT_EQ(actions.size(), 1) << c.pasted;
  }
}

TEST_F(LineBreakGuardTest, TextDroppedOrSetNeverHoldsALineBreak) {
  // Set by the program through the model.
  model.SetText("编辑框_脚本名", "甲\r\n乙");
  EXPECT_EQ(edit->text(), Q("甲 乙"));
  // Set on the widget itself (a future caller that skips the model).
  edit->setText(Q("丙\n丁\r"));
  EXPECT_EQ(edit->text(), Q("丙 丁"));
  // Inserted as a drop or an input method would.
  edit->clear();
  edit->insert(Q("戊\r\n己"));
  EXPECT_EQ(edit->text(), Q("戊 己"));
  // Return typed in the box adds nothing.
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(edit->text(), Q("戊 己"));
}

}  // namespace
}  // namespace qs::test
