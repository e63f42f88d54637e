// The magnifier from the screenshot tool: 按钮_放大镜 opens and closes it with its caption
// alternating, the view follows the pointer, the arrow keys belong to it while it is open and
// move the pointer by one pixel, and closing gives them back with the user's hotkeys working. A
// capture, or closing the tool, closes it too.
#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

#include "app/gui/canvas.h"
#include "core/control_names.h"
#include "gui_program/program_windows_fixture.h"
#include "support/virtual_keys.h"

namespace qs::test {
namespace {

constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

class MagnifierWindowTest : public ProgramWindowsTest {
 protected:
  void ClickMagnifierButton() {
    ControlWindow* tool = windows->Companion("截图工具");
    ASSERT_NE(tool, nullptr);
    auto* button = tool->ControlAs<QAbstractButton>(control::按钮_放大镜);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  QString MagnifierButtonText() {
    return windows->Companion("截图工具")->ControlAs<QAbstractButton>(control::按钮_放大镜)->text();
  }
};

TEST_F(MagnifierWindowTest, OpensFromTheScreenshotToolTakesTheArrowsAndGivesThemBack) {
  Start();
  desktop->FillRect(window, 0, 0, 400, 300, 0x05A0FF);
  desktop->SetPointer({300, 250});
  Click(control::按钮_截图);
  ASSERT_NE(windows->Companion("截图工具"), nullptr);
  EXPECT_EQ(MagnifierButtonText(), "打开放大镜");

  ClickMagnifierButton();
  ControlWindow* magnifier = windows->MagnifierWindow();
  ASSERT_NE(magnifier, nullptr);
  EXPECT_TRUE(magnifier->isVisible());
  EXPECT_EQ(MagnifierButtonText(), "关闭放大镜");
  auto* label = magnifier->ControlAs<QLabel>(control::标签_坐标2);
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return label->text() == "屏幕坐标:300,250"; }));
  EXPECT_EQ(magnifier->ControlAs<QLabel>(control::标签_当前颜色)->text(), "颜色:05A0FF");
  auto* view = magnifier->ControlAs<Canvas>(control::画板_放大);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Picture().size(), QSize(200, 200));
  EXPECT_EQ(view->Picture().pixelColor(0, 0).rgb() & 0xFFFFFF, 0x05A0FFu);

  const std::vector<std::pair<int, ScreenPoint>> presses = {
      {kLeft, {299, 250}}, {kUp, {299, 249}}, {kRight, {300, 249}}, {kDown, {300, 250}}};
  for (const auto& [vk, expected] : presses) {
    ASSERT_TRUE(Press(kHotkeyNoModifier, vk)) << "the magnifier holds key " << vk;
    EXPECT_EQ(desktop->Pointer().x, expected.x) << vk;
    EXPECT_EQ(desktop->Pointer().y, expected.y) << vk;
  }
  // Into the top-left corner: the magnifier leaves for the top-right one.
  desktop->SetPointer({20, 20});
  EXPECT_TRUE(PumpUntil([&] { return magnifier->x() == 1920 - magnifier->width(); }));
  EXPECT_TRUE(PumpUntil([&] { return label->text() == "屏幕坐标:20,20"; }));

  QPointer<ControlWindow> closed = magnifier;
  ClickMagnifierButton();
  EXPECT_EQ(windows->MagnifierWindow(), nullptr);
  // The closed window is deleted later; a tick of its timer before then reaches nothing.
  ASSERT_FALSE(closed.isNull());
  emit closed->timerTick(closed->objectName(), control::时钟1);
  EXPECT_EQ(MagnifierButtonText(), "打开放大镜");
  EXPECT_FALSE(desktop->PressHotkey(kHotkeyNoModifier, kLeft)) << "the arrows are given back";
  EXPECT_TRUE(Press(kHotkeyCtrl, kF9)) << "the user's hotkeys still work";
  EXPECT_EQ(Controls().Text(control::标签_状态), "  程序已停止");
}

TEST_F(MagnifierWindowTest, ACaptureOrClosingTheScreenshotToolClosesTheMagnifier) {
  constexpr int kOne = 0x31;
  Start();
  Click(control::按钮_截图);
  ClickMagnifierButton();
  ASSERT_NE(windows->MagnifierWindow(), nullptr);
  ASSERT_TRUE(Press(kHotkeyCtrl, kOne));  // the capture's hotkey: the still must not show it
  EXPECT_EQ(windows->MagnifierWindow(), nullptr);
  EXPECT_EQ(MagnifierButtonText(), "打开放大镜");
  EXPECT_FALSE(desktop->PressHotkey(kHotkeyNoModifier, kRight));

  ClickMagnifierButton();
  ASSERT_NE(windows->MagnifierWindow(), nullptr);
  windows->Companion("截图工具")->close();
  EXPECT_EQ(windows->MagnifierWindow(), nullptr);
  EXPECT_FALSE(desktop->PressHotkey(kHotkeyNoModifier, kRight));
}

}  // namespace
}  // namespace qs::test
