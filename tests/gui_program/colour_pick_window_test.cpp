// The colour and coordinate picker from the main window: the press on 图片框3 stops
// everything, covers the screen with its still and opens the magnifier; while the button is
// held the boxes and the icon follow the pointer; the release closes both. Window coordinates
// with no picked window say so and open nothing.
#include <QLabel>
#include <QPixmap>

#include "app/gui/colour_pick_tool.h"
#include "core/control_names.h"
#include "gui_program/program_windows_fixture.h"

namespace qs::test {
namespace {

class ColourPickWindowTest : public ProgramWindowsTest {
 protected:
  QLabel* Icon() { return windows->MainWindow().ControlAs<QLabel>(control::图片框3); }
  void PressIcon() { QTest::mousePress(Icon(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); }
  void ReleaseIcon() { QTest::mouseRelease(Icon(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); }
  std::uint32_t IconColour() {
    const QPixmap shown = Icon()->pixmap();
    return shown.isNull() ? 0xFFFFFFFFu : shown.toImage().pixel(3, 3) & 0xFFFFFF;
  }
};

TEST_F(ColourPickWindowTest, APickFollowsThePointerOverTheStillAndEndsAtTheRelease) {
  Start();
  desktop->SetPixel(window, 350, 150, 0x05A0FF);
  program->BindWindow(window);
  ASSERT_TRUE(program->Env().WindowBound());
  ASSERT_NE(Icon(), nullptr);
  ASSERT_FALSE(Icon()->pixmap().isNull()) << "the icon shows the target when no pick runs";
  desktop->SetPointer({450, 250});

  PressIcon();
  ColourPickTool& picker = windows->ColourPicker();
  ASSERT_TRUE(picker.Active());
  EXPECT_FALSE(program->Env().WindowBound()) << "a pick stops everything and releases the binding";
  ControlWindow* still = picker.Still();
  ASSERT_NE(still, nullptr);
  EXPECT_TRUE(still->isVisible());
  EXPECT_EQ(still->size(), QSize(1920, 1080));
  ASSERT_NE(windows->MagnifierWindow(), nullptr);

  EXPECT_TRUE(PumpUntil([&] { return Controls().Text(control::编辑框_找色触发条件) == "350,150|05A0FF"; }))
      << Controls().Text(control::编辑框_找色触发条件);
  EXPECT_EQ(Controls().Text(control::编辑框_坐标X), "350");
  EXPECT_EQ(Controls().Text(control::编辑框_测试Y), "150");
  EXPECT_EQ(IconColour(), 0x05A0FFu);
  EXPECT_EQ(program->Env().bound_window.load(), window) << "the handle survives the pick";

  ReleaseIcon();
  EXPECT_FALSE(picker.Active());
  EXPECT_EQ(picker.Still(), nullptr);
  EXPECT_EQ(windows->MagnifierWindow(), nullptr);
  EXPECT_EQ(Controls().Text(control::时钟_找色), "0");
  EXPECT_NE(IconColour(), 0x05A0FFu) << "the icon shows the target again";
}

TEST_F(ColourPickWindowTest, WindowCoordinatesWithoutAPickedWindowSaySoAndOpenNothing) {
  Start();
  BoxCloser closer;
  PressIcon();
  EXPECT_TRUE(PumpUntil([&] { return !closer.texts.empty(); }));
  ASSERT_EQ(closer.texts.size(), 1u);
  EXPECT_EQ(closer.texts[0], "请先取窗口句柄");
  ReleaseIcon();
  EXPECT_FALSE(windows->ColourPicker().Active());
  EXPECT_EQ(windows->ColourPicker().Still(), nullptr);
  EXPECT_EQ(windows->MagnifierWindow(), nullptr);

  // Screen coordinates need no window.
  Controls().SetSelectedIndex(control::组合框_找色坐标类型, 1);
  desktop->SetPointer({130, 140});
  PressIcon();
  EXPECT_TRUE(PumpUntil([&] { return Controls().Text(control::编辑框_找色触发条件) == "130,140|FFFFFF"; }))
      << Controls().Text(control::编辑框_找色触发条件);
  ReleaseIcon();
}

}  // namespace
}  // namespace qs::test
