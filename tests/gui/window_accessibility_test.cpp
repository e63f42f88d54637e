#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>

#include "app/gui/control_window.h"
#include "gui/fixture_window.h"

namespace qs::test {
namespace {

// Screen readers announce a top-level window by its role and name; Qt reports a plain widget
// window as a nameless filler, which they pass over.
TEST(WindowAccessibilityTest, AWindowIsAFrameNamedByItsTitleAndADialogWhileModal) {
  ControlModel model{FixtureWindowSpec().id, FixtureWindowSpec().controls};
  ControlWindow window{FixtureWindowSpec(), model};
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&window);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::Window);
  EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8("青梭测试"));
  EXPECT_EQ(accessible->text(QAccessible::Description), window.Id()) << "the window id, as before";
  EXPECT_GT(accessible->childCount(), 0) << "its controls are still reached through it";

  window.setWindowModality(Qt::ApplicationModal);
  EXPECT_EQ(accessible->role(), QAccessible::Dialog);
}

}  // namespace
}  // namespace qs::test
