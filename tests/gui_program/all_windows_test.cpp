// Every window of the program built from its real table: each control found by its name,
// with its name as the accessible description and a name a screen reader can say.
#include <gtest/gtest.h>

#include <QWidget>

#include "app/gui/control_window.h"
#include "core/window_tables.h"

namespace qs {
namespace {

TEST(AllWindowsTest, EveryControlOfEveryWindowIsThereByNameAndSaysWhatItIs) {
  for (const WindowSpec* spec : AllWindowSpecs()) {
    SCOPED_TRACE(spec->id);
    ControlModel model(spec->id, spec->controls);
    ControlWindow window(*spec, model);
    EXPECT_EQ(window.windowTitle().toStdString(), spec->title);
    for (const ControlSpec& control : spec->controls) {
      const QString name = QString::fromStdString(control.name);
      QObject* object = window.Control(name);
      ASSERT_NE(object, nullptr) << control.name;
      EXPECT_EQ(object->objectName(), name);
      if (auto* widget = qobject_cast<QWidget*>(object)) {
        EXPECT_EQ(widget->accessibleDescription(), name);
        EXPECT_FALSE(widget->accessibleName().isEmpty()) << control.name;
      }
    }
  }
}

}  // namespace
}  // namespace qs
