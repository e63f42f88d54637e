// check_control_names: own controls - the windows and names here are made up for the test.

#include "app/gui/control_binder.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <functional>
#include <thread>

#include "app/gui/balloon_tip.h"
#include "app/gui/control_window.h"
#include "core/control_names.h"
#include "gui/fixture_window.h"
#include "gui/gui_wait.h"

namespace qs::test {
namespace {

// Members are built in the order written and destroyed in reverse: the model exists before the
// window that shows it, and the spy goes before the window it listens to. Every test gets a fresh
// set, so changes never carry over.
class ControlBinderTest : public ::testing::Test {
 protected:
  ControlModel model{FixtureWindowSpec().id, FixtureWindowSpec().controls};
  ControlWindow window{FixtureWindowSpec(), model};
  QSignalSpy actions{&window, &ControlWindow::userAction};

  ControlBinderTest() {
    window.show();
    // The window must be on screen before a test starts, because isVisible() is false for a child
    // of a window that is not shown.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  // The check is non-fatal: a missing name or a wrong type is reported with the control's name,
  // and the null pointer is still returned.
  template <typename T>
  T* Widget(const char* name) {
    T* widget = window.ControlAs<T>(Q(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
};

// Each case pairs one real input event with a question to the model. The question is asked inside
// the signal handler, since asking after the event could not tell which of the two came first.
TEST_F(ControlBinderTest, AUsersActionWritesTheModelFirstThenSignalsOnce) {
  struct Case {
    const char* control;
    std::function<void()> act;
    std::function<bool()> model_has_it;
  };
  // The cases share one window and run in order: the last one clicks a radio button on page 1 of
  // the tab control, which the case before it has brought to the front. The plain button has no
  // value to look up, so its question is always true.
  const Case cases[] = {
      {"按钮_开始", [&] { QTest::mouseClick(Widget<QAbstractButton>("按钮_开始"), Qt::LeftButton); },
       [] { return true; }},
      {qs::control::选择框_保护盾,
       [&] { QTest::mouseClick(Widget<QAbstractButton>(qs::control::选择框_保护盾), Qt::LeftButton); },
       [&] { return model.Checked(qs::control::选择框_保护盾); }},
      {"组合框_模式", [&] { QTest::keyClick(Widget<QComboBox>("组合框_模式"), Qt::Key_Down); },
       [&] { return model.SelectedIndex("组合框_模式") == 1; }},
      {qs::control::编辑框_延时,
       [&] {
         auto* edit = Widget<QLineEdit>(qs::control::编辑框_延时);
         edit->setFocus();
         // Moves the cursor behind the fixture's "100" without selecting it, so the typed 0 is
         // appended and gives "1000" instead of replacing the text.
         edit->end(false);
         QTest::keyClick(edit, Qt::Key_0);
       },
       [&] { return model.Text(qs::control::编辑框_延时) == "1000"; }},
      {qs::control::选择夹1,
       [&] {
         auto* bar = Widget<QTabWidget>(qs::control::选择夹1)->tabBar();
         QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
       },
       [&] { return model.SelectedIndex(qs::control::选择夹1) == 1; }},
      {qs::control::单选框_循环秒,
       [&] { QTest::mouseClick(Widget<QAbstractButton>(qs::control::单选框_循环秒), Qt::LeftButton); },
       [&] { return model.Checked(qs::control::单选框_循环秒) && !model.Checked(qs::control::单选框_循环次); }},
  };
  for (const Case& c : cases) {
    bool model_first = false;
    const QMetaObject::Connection seen =
        QObject::connect(&window, &ControlWindow::userAction, [&] { model_first = c.model_has_it(); });
    // Emptied per case so that the count below belongs to this input alone. The radio case also
    // unticks its partner, and that must not add a second signal.
    actions.clear();
    c.act();
    // The handler writes to a local of this loop round, so it has to be gone before the round
    // ends.
    QObject::disconnect(seen);
    // Fatal, because front() below needs an entry.
    ASSERT_EQ(actions.size(), 1) << c.control;
    EXPECT_EQ(actions.front().at(0).toString(), Q("测试窗口"));
    EXPECT_EQ(actions.front().at(1).toString(), Q(c.control));
    EXPECT_TRUE(model_first) << c.control << ": the model holds the new value when the signal comes";
  }
}

TEST_F(ControlBinderTest, ValuesTheProgramSetsReachTheWidgetsAndStartNothing) {
  auto* check = Widget<QAbstractButton>(qs::control::选择框_保护盾);
  auto* combo = Widget<QComboBox>("组合框_模式");
  auto* tabs = Widget<QTabWidget>(qs::control::选择夹1);
  auto* edit = Widget<QLineEdit>(qs::control::编辑框_延时);
  // Qt emits these three signals for input, not for setChecked, setCurrentIndex or setText, so one
  // entry would mean that a program change was taken for the user's.
  QSignalSpy clicked(check, &QAbstractButton::clicked);
  QSignalSpy activated(combo, &QComboBox::activated);
  QSignalSpy edited(edit, &QLineEdit::textEdited);

  model.SetText(qs::control::标签_状态, "  脚本运行中...");
  model.SetColour(qs::control::标签_状态, 0xFF0000);
  model.SetText("按钮_开始", "停止脚本(F10)");
  model.SetChecked(qs::control::选择框_保护盾, true);
  // The new list comes before the index: 3 exists only among these four items, while the fixture's
  // own three end at 2.
  model.SetItems("组合框_模式", {"甲", "乙", "丙", "丁"});
  model.SetSelectedIndex("组合框_模式", 3);
  model.SetSelectedIndex(qs::control::选择夹1, 1);
  model.SetText(qs::control::编辑框_延时, "250");
  model.SetChecked(qs::control::单选框_循环次, false);  // none of its exclusive group ticked
  model.SetEnabled("按钮_开始", false);
  model.SetVisible(qs::control::按钮_隐藏, true);
  model.SetText("分组框1", "新标题");

  // On the GUI thread the widgets follow at once.
  EXPECT_EQ(Widget<QLabel>(qs::control::标签_状态)->text(), Q("  脚本运行中..."));
  EXPECT_EQ(Widget<QLabel>(qs::control::标签_状态)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(Widget<QAbstractButton>("按钮_开始")->text(), Q("停止脚本(F10)"));
  EXPECT_EQ(Widget<QAbstractButton>("按钮_开始")->accessibleName(), Q("停止脚本(F10)")) << "the caption is the name";
  EXPECT_TRUE(check->isChecked());
  EXPECT_EQ(combo->count(), 4);
  EXPECT_EQ(combo->currentText(), Q("丁"));
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_EQ(edit->text(), Q("250"));
  // Qt ignores setChecked(false) on the ticked button of an exclusive group, so merely passing the
  // model's value on would leave such a button ticked.
  EXPECT_FALSE(Widget<QAbstractButton>(qs::control::单选框_循环次)->isChecked());
  EXPECT_FALSE(Widget<QAbstractButton>("按钮_开始")->isEnabled());
  EXPECT_TRUE(Widget<QAbstractButton>(qs::control::按钮_隐藏)->isVisible());
  EXPECT_EQ(Widget<QWidget>("分组框1")->accessibleName(), Q("新标题"));
  model.SetColour(qs::control::标签_状态, 0x000000);  // back to the normal colour of the style
  EXPECT_EQ(Widget<QLabel>(qs::control::标签_状态)->palette().color(QPalette::WindowText),
            window.palette().color(QPalette::WindowText));
  // The button was disabled above, so its colour is looked up in the Disabled group of the
  // palette, where blue must not appear.
  model.SetColour("按钮_开始", 0x0000FF);
  EXPECT_NE(Widget<QAbstractButton>("按钮_开始")->palette().color(QPalette::Disabled, QPalette::ButtonText),
            QColor(0, 0, 255))
      << "a disabled control stays greyed";

  // Gives signals that were only queued time to arrive before the counts are read.
  QTest::qWait(50);
  EXPECT_EQ(actions.size(), 0);
  EXPECT_EQ(clicked.size(), 0);
  EXPECT_EQ(activated.size(), 0);
  EXPECT_EQ(edited.size(), 0);
}

TEST_F(ControlBinderTest, ChangesFromAWorkerReachTheWidgetsOnTheGuiThread) {
  std::thread worker([this] {
    // Only the state after the last round counts, so texts in between may be skipped. Round 2000
    // leaves the box ticked (2000 % 2 is 0) and the combo at index 2 (2000 % 3).
    for (int i = 0; i <= 2000; ++i) {
      model.SetText(qs::control::标签_状态, "第" + std::to_string(i) + "行");
      model.SetChecked(qs::control::选择框_保护盾, i % 2 == 0);
      model.SetSelectedIndex("组合框_模式", i % 3);
      model.SetText(qs::control::编辑框2, std::to_string(i));
    }
  });
  // The GUI thread keeps serving events while the worker writes.
  EXPECT_TRUE(WaitFor([&] { return Widget<QLabel>(qs::control::标签_状态)->text() == Q("第2000行"); }));
  // The label is the first thing written in a round, so seeing its last text does not mean the
  // round is over. After the join the model holds everything, and the wait below is for the edit
  // box, which is written last.
  worker.join();
  EXPECT_TRUE(WaitFor([&] { return Widget<QLineEdit>(qs::control::编辑框2)->text() == Q("2000"); }));
  EXPECT_TRUE(Widget<QAbstractButton>(qs::control::选择框_保护盾)->isChecked());
  EXPECT_EQ(Widget<QComboBox>("组合框_模式")->currentIndex(), 2000 % 3);
  EXPECT_EQ(actions.size(), 0);
}

// The timer's text is its period in milliseconds: "0" keeps it stopped, "20" starts it at once,
// and "0" stops it again.
TEST_F(ControlBinderTest, TimersRunAtThePeriodTheirTextGives) {
  auto* timer = window.ControlAs<QTimer>(Q(qs::control::时钟1));
  ASSERT_NE(timer, nullptr);
  EXPECT_FALSE(timer->isActive()) << "period 0";
  QSignalSpy ticks(&window, &ControlWindow::timerTick);
  model.SetText(qs::control::时钟1, "20");
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 20);
  // Two ticks rather than one, to show that the timer repeats.
  EXPECT_TRUE(WaitFor([&] { return ticks.size() >= 2; }));
  EXPECT_EQ(ticks.front().at(1).toString(), Q(qs::control::时钟1));
  model.SetText(qs::control::时钟1, "0");
  EXPECT_FALSE(timer->isActive());
  EXPECT_EQ(actions.size(), 0);
}

TEST_F(ControlBinderTest, TheLeftButtonOnAPictureBoxIsReportedDownAndUp) {
  QSignalSpy buttons(&window, &ControlWindow::leftButton);
  auto* picture = Widget<QWidget>(qs::control::图片框_测试);
  QTest::mousePress(picture, Qt::LeftButton);
  QTest::mouseRelease(picture, Qt::LeftButton);
  // The right button must add nothing, so the count stays at the two left-button events.
  QTest::mousePress(picture, Qt::RightButton);
  ASSERT_EQ(buttons.size(), 2);
  EXPECT_EQ(buttons.at(0).at(1).toString(), Q(qs::control::图片框_测试));
  EXPECT_TRUE(buttons.at(0).at(2).toBool());
  EXPECT_FALSE(buttons.at(1).at(2).toBool());
}

TEST_F(ControlBinderTest, ABalloonTipShowsItsHintAtAControl) {
  auto* tip = window.ControlAs<BalloonTip>(Q("气球提示框_提示"));
  ASSERT_NE(tip, nullptr);
  tip->ShowAt(Widget<QWidget>("编辑框_脚本名"), Q("格式:打怪.txt"));
  EXPECT_TRUE(WaitFor([] { return QToolTip::isVisible(); }));
  EXPECT_EQ(QToolTip::text(), Q("格式:打怪.txt"));
  tip->Hide();
  // QToolTip hides with a short delay, so the test waits instead of looking at once.
  EXPECT_TRUE(WaitFor([] { return !QToolTip::isVisible(); }));
}

TEST_F(ControlBinderTest, TheWindowIsBuiltFromItsSpec) {
  EXPECT_EQ(window.windowTitle(), Q("青梭测试"));
  EXPECT_EQ(window.size(), QSize(400, 320));
  // Equal limits leave the user no other size to drag the window to.
  EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "fixed size";
  EXPECT_EQ(window.objectName(), Q("测试窗口"));
  EXPECT_EQ(window.Control(Q("按钮_没有")), nullptr);
  RunLog log;
  EXPECT_THROW(window.BindLog(Q(qs::control::编辑框_延时), log), std::invalid_argument) << "a one-line box";
  QSignalSpy closed(&window, &ControlWindow::closed);
  window.close();
  ASSERT_EQ(closed.size(), 1);
  EXPECT_EQ(closed.front().at(0).toString(), Q("测试窗口"));
}

}  // namespace
}  // namespace qs::test
