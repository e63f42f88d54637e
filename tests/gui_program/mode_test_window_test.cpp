// 按钮_测试 in the main window: the test runs while the window keeps answering, its button is
// greyed out until "测试完成！" is answered, and the captured spot shows in 图片框_测试.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPixmap>

#include "core/control_names.h"
#include "gui_program/program_windows_fixture.h"

namespace qs::test {
namespace {

using namespace std::chrono_literals;

TEST_F(ProgramWindowsTest, ModeTestGreysItsButtonUntilItEndsAndShowsTheCapturedSpot) {
  Start();
  // Long enough for the event loop to turn often meanwhile, however slow the build.
  program->TestModes().SetSettlingDelay(400ms);
  program->BindWindow(window);
  Controls().SetText(control::编辑框_测试X, "100");  // the whole square inside the window
  Controls().SetText(control::编辑框_测试Y, "100");
  auto* button = windows->MainWindow().ControlAs<QAbstractButton>(control::按钮_测试);
  auto* box = windows->MainWindow().ControlAs<QLabel>(control::图片框_测试);
  ASSERT_NE(button, nullptr);
  ASSERT_NE(box, nullptr);

  BoxCloser closer;
  Click(control::按钮_测试);
  bool enabled_while_running = false;
  int turns_while_running = 0;  // the event loop went on while the test waited on its thread
  ASSERT_TRUE(PumpUntil([&] {
    if (!closer.texts.empty()) return true;
    enabled_while_running = enabled_while_running || button->isEnabled();
    ++turns_while_running;
    return false;
  }));
  EXPECT_FALSE(enabled_while_running) << "the button stays greyed out until the end";
  EXPECT_GT(turns_while_running, 3);
  EXPECT_EQ(closer.texts, std::vector<QString>{"测试完成！"});
  ASSERT_TRUE(PumpUntil([&] { return button->isEnabled(); }));
  EXPECT_EQ(box->pixmap().size(), QSize(50, 50));
  EXPECT_EQ(desktop->InputCount(SimInputKind::Text), 1u);
}

TEST_F(ProgramWindowsTest, ModeTestWithoutABindingAsksForOne) {
  Start();
  program->TestPicture().Show(Image(50, 50, 0x00FF00));
  auto* box = windows->MainWindow().ControlAs<QLabel>(control::图片框_测试);
  ASSERT_NE(box, nullptr);
  BoxCloser closer;
  Click(control::按钮_测试);
  ASSERT_TRUE(PumpUntil([&] { return !closer.texts.empty(); }));
  EXPECT_EQ(closer.texts, std::vector<QString>{"先绑定游戏窗口"});
  EXPECT_TRUE(box->pixmap().isNull()) << "the picture was emptied";
  EXPECT_EQ(desktop->InputCount(), 0u);
}

}  // namespace
}  // namespace qs::test
