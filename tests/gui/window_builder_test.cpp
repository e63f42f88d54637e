// check_control_names: own controls - the windows and names here are made up for the test.

#include "app/gui/window_builder.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QButtonGroup>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QWidget>
#include <stdexcept>

#include "app/gui/control_factory.h"
#include "app/gui/file_dialog_record.h"
#include "core/control_names.h"
#include "gui/fixture_window.h"

namespace qs::test {
namespace {

TEST(WindowBuilderTest, EveryControlIsItsKindsWidgetFoundByItsName) {
  struct Case {
    const char* control;
    const char* qt_class;
  };
  const Case cases[] = {
      {"标签_延时", "QLabel"},
      {"透明标签1", "QLabel"},
      {qs::control::编辑框_延时, "qs::SingleLineEdit"},
      {qs::control::编辑框_日志, "QPlainTextEdit"},
      {"组合框_模式", "QComboBox"},
      {qs::control::选择框_保护盾, "QCheckBox"},
      {qs::control::单选框_循环次, "QRadioButton"},
      {"按钮_开始", "QPushButton"},
      {qs::control::超级列表框_脚本, "QTreeView"},
      {qs::control::图片框_测试, "QLabel"},
      {qs::control::画板1, "qs::Canvas"},
      {"分组框1", "QGroupBox"},
      {qs::control::选择夹1, "QTabWidget"},
      {"外形框1", "QFrame"},
      {"超文本浏览框_新闻", "qs::OfflineTextBrowser"},
      {"气球提示框_提示", "qs::BalloonTip"},
      {qs::control::通用对话框1, "qs::FileDialogRecord"},
      {qs::control::时钟1, "QTimer"},
  };
  QWidget window;
  const BuiltControls built = BuildControls(FixtureWindowSpec(), &window);
  // The built map also holds the pages of the tab control, which have no rows of their own in the
  // table.
  EXPECT_EQ(built.controls.size(), static_cast<qsizetype>(FixtureWindowSpec().controls.size() + 2)) << "+ 2 tab pages";
  for (const Case& c : cases) {
    // The search goes through all levels below the window, so nested controls are found too, and a
    // second object with the same name fails the test.
    const QList<QObject*> found = window.findChildren<QObject*>(Q(c.control));
    ASSERT_EQ(found.size(), 1) << c.control << ": exactly one object of that name";
    // className gives the object's own class with its namespace. A subclass with its own
    // meta-object would not pass for its base class, which is why qs::SingleLineEdit is spelled
    // out.
    EXPECT_EQ(found.front()->metaObject()->className(), QString::fromLatin1(c.qt_class)) << c.control;
    EXPECT_EQ(built.controls.value(Q(c.control)), found.front()) << c.control;
  }
  EXPECT_TRUE(window.findChild<QLabel*>(Q("透明标签1"))->testAttribute(Qt::WA_TranslucentBackground));
  // A QTimer is a QObject but no QWidget, so the map holds QObject pointers and the cast gives
  // null.
  EXPECT_FALSE(qobject_cast<QWidget*>(built.controls.value(Q(qs::control::时钟1)))) << "a timer shows nothing";
  EXPECT_EQ(qobject_cast<FileDialogRecord*>(built.controls.value(Q(qs::control::通用对话框1)))->Filter(), Q("*.txt"));
}

TEST(WindowBuilderTest, ControlsSitInTheirParentsAndPagesAtTheirPlaces) {
  QWidget window;
  BuildControls(FixtureWindowSpec(), &window);
  auto* tabs = window.findChild<QTabWidget*>(Q(qs::control::选择夹1));
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(0), Q(" 脚本")) << "captions exactly, leading blanks kept";
  EXPECT_EQ(tabs->tabText(1), Q("  设置 "));
  EXPECT_EQ(tabs->widget(1)->objectName(), TabPageName(Q(qs::control::选择夹1), 1));

  struct Case {
    const char* control;
    const char* parent;
  };
  // Controls on a tab control belong to the page's widget, not to the tab control itself. Pages
  // are named by index from 0, so "选择夹1_页1" is the second page, the one with the caption "  设置 ".
  const Case cases[] = {
      {qs::control::单选框_循环次, "分组框1"},  // listed before its parent
      {qs::control::单选框_循环秒, "选择夹1_页1"}, {qs::control::超级列表框_脚本, "选择夹1_页0"},
      {qs::control::图片框_测试, "外形框1"},       {qs::control::画板2, qs::control::画板1},
      {"透明标签1", qs::control::画板1},           {"按钮_开始", "测试窗口"},
  };
  // Names the window only so that controls placed directly in it can be compared by parent name
  // like the others.
  window.setObjectName(Q("测试窗口"));
  for (const Case& c : cases) {
    auto* widget = window.findChild<QWidget*>(Q(c.control));
    ASSERT_NE(widget, nullptr) << c.control;
    EXPECT_EQ(widget->parentWidget()->objectName(), Q(c.parent)) << c.control;
  }
  for (const ControlSpec& spec : FixtureWindowSpec().controls) {
    auto* widget = window.findChild<QWidget*>(QString::fromStdString(spec.name));
    // Rows that did not become widgets, such as the timer, have no place to check.
    if (widget == nullptr) continue;
    // Geometry is relative to the parent widget, so the table's x and y count from the parent's
    // corner, not the window's.
    EXPECT_EQ(widget->geometry(), QRect(spec.x, spec.y, spec.width, spec.height)) << spec.name;
    // isHidden tells whether the control itself was hidden. isVisible would be false for all of
    // them here, as the window is never shown.
    EXPECT_EQ(widget->isHidden(), !spec.visible) << spec.name;
  }
}

// Qt's built-in exclusion of radio buttons works only among those with the same parent. These two
// sit in a group box and on a tab page, so a shared button group has to link them.
TEST(WindowBuilderTest, RadioButtonsOfOneGroupExcludeEachOtherAcrossParents) {
  QWidget window;
  const BuiltControls built = BuildControls(FixtureWindowSpec(), &window);
  ASSERT_EQ(built.radio_groups.size(), 2);
  auto* times = window.findChild<QAbstractButton*>(Q(qs::control::单选框_循环次));
  auto* seconds = window.findChild<QAbstractButton*>(Q(qs::control::单选框_循环秒));
  auto* green = window.findChild<QAbstractButton*>(Q("单选框_绿色"));
  EXPECT_TRUE(times->isChecked());
  // Checking one button of the pair must uncheck the other, while the green one, in the second
  // group, stays checked.
  seconds->click();
  EXPECT_TRUE(seconds->isChecked());
  EXPECT_FALSE(times->isChecked()) << "same group, other parent";
  EXPECT_TRUE(green->isChecked()) << "another group is left alone";
}

TEST(WindowBuilderTest, ScreenReadersReadCaptionsOrBuddyLabelsAndDescriptionsNameTheControl) {
  QWidget window;
  const BuiltControls built = BuildControls(FixtureWindowSpec(), &window);
  for (const ExpectedName& expected : FixtureAccessibleNames()) {
    auto* widget = qobject_cast<QWidget*>(built.controls.value(Q(expected.control)));
    ASSERT_NE(widget, nullptr) << expected.control;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(face, nullptr) << expected.control;
    // The property set on the widget is compared first, then what Qt's accessibility interface
    // reports to a screen reader. The two can differ, as with the drop-down below.
    EXPECT_EQ(widget->accessibleName(), Q(expected.accessible_name)) << expected.control;
    EXPECT_EQ(face->text(QAccessible::Description), Q(expected.control)) << expected.control;
    if (widget->inherits("QComboBox")) continue;  // see below
    EXPECT_EQ(face->text(QAccessible::Name), Q(expected.accessible_name)) << expected.control;
  }
  // On Linux Qt reports a drop-down's current item as its name and its label through the
  // labelled-by relation, which is how a screen reader finds "鼠标模式" for it.
  QAccessibleInterface* combo = QAccessible::queryAccessibleInterface(built.controls.value(Q("组合框_模式")));
  const auto labels = combo->relations(QAccessible::Label);
  ASSERT_EQ(labels.size(), 1);
  // Each relation is a pair of an interface and its relation flags; first is the label that names
  // the drop-down.
  EXPECT_EQ(labels.front().first->text(QAccessible::Name), Q("鼠标模式"));
  // No control without a name.
  for (QObject* object : built.controls) {
    if (auto* widget = qobject_cast<QWidget*>(object)) {
      // Trimming makes a name of blanks alone count as missing.
      EXPECT_FALSE(widget->accessibleName().trimmed().isEmpty()) << widget->objectName().toStdString();
    }
  }
}

TEST(WindowBuilderTest, ATableThatPlacesAControlNowhereIsRefused) {
  struct Case {
    const char* why;
    const char* parent;
    int page;
  };
  // The fixture's tab control has pages 0 and 1, so 2 is just past the end, and -1 stands for no
  // page, which a tab control cannot accept as a parent.
  const Case cases[] = {
      {"a parent the window does not have", "分组框9", -1},
      {"a parent that holds nothing", "按钮_开始", -1},
      {"a page the tab control does not have", qs::control::选择夹1, 2},
      {"no page of a tab control", qs::control::选择夹1, -1},
  };
  for (const Case& c : cases) {
    WindowSpec spec = FixtureWindowSpec();
    // Only the last row of an otherwise valid table is changed, so the exception must come from
    // that placement.
    spec.controls.back().parent = c.parent;
    spec.controls.back().page = c.page;
    QWidget window;
    EXPECT_THROW(BuildControls(spec, &window), std::invalid_argument) << c.why;
  }
  WindowSpec cycle = FixtureWindowSpec();
  for (ControlSpec& row : cycle.controls) {
    // The fixture already puts 画板2 inside 画板1, so this closes a loop. Both parents exist and can
    // hold controls, yet neither board could be built first.
    if (row.name == qs::control::画板1) row.parent = qs::control::画板2;
  }
  QWidget window;
  EXPECT_THROW(BuildControls(cycle, &window), std::invalid_argument) << "boards inside each other";
}

}  // namespace
}  // namespace qs::test
