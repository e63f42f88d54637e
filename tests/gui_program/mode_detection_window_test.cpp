// 按钮_自动图色模式 in the main window: greyed out from the click until the detection's message
// is answered, and the reference picture of the mode found in 图片框_测试.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCursor>
#include <QLabel>
#include <QPixmap>

#include "core/control_names.h"
#include "gui_program/program_windows_fixture.h"
#include "support/busy_corner.h"

namespace qs::test {
namespace {

using namespace std::chrono_literals;

TEST_F(ProgramWindowsTest, ModeDetectionGreysItsButtonUntilItEndsAndShowsTheReferencePicture) {
  Start();
  PaintBusyCorner(*desktop, window, 400, 300);
  program->ModeDetection().SetSettlingDelay(50ms);
  program->Env().bound_window.store(window);  // as a pick leaves it
  auto* button = windows->MainWindow().ControlAs<QAbstractButton>(control::按钮_自动图色模式);
  auto* box = windows->MainWindow().ControlAs<QLabel>(control::图片框_测试);
  ASSERT_NE(button, nullptr);
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(button->isEnabled());

  BoxCloser closer;
  Click(control::按钮_自动图色模式);
  EXPECT_EQ(windows->MainWindow().cursor().shape(), Qt::BusyCursor) << "it shows it is working";
  bool enabled_while_running = false;
  ASSERT_TRUE(PumpUntil([&] {
    if (!closer.texts.empty()) return true;
    enabled_while_running = enabled_while_running || button->isEnabled();
    return false;
  }));
  EXPECT_FALSE(enabled_while_running) << "the button stays greyed out until the end";
  EXPECT_EQ(closer.texts, std::vector<QString>{"后台图色模式支持模式二"});
  ASSERT_TRUE(PumpUntil([&] { return button->isEnabled(); }));
  ASSERT_TRUE(PumpUntil([&] { return windows->MainWindow().cursor().shape() == Qt::ArrowCursor; }));
  EXPECT_EQ(box->pixmap().size(), QSize(35, 35));
  EXPECT_EQ(desktop->BoundWindow(), 0u);
  EXPECT_TRUE(Controls().Enabled(control::按钮_绑定));
}

}  // namespace
}  // namespace qs::test
