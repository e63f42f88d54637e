/*
 * Checks how the drop-downs' positions become mode texts and how a window is bound with such
 * texts. The first test sets positions in a control model and reads the texts back. The second
 * hands texts to the bind function with a strict mock as the automation object and a recorder in
 * place of the real wait, so order and delays are checked without sleeping.
 */
#include "binding/window_binding.h"

#include <gmock/gmock.h>

#include "core/control_names.h"
#include "core/main_window_controls.h"
#include "support/mock_automation.h"

namespace qs {
namespace {

using ::testing::_;
using ::testing::DoAll;
using ::testing::InSequence;
using ::testing::Return;
using ::testing::SetArgReferee;

TEST(WindowBindingTest, ModeDropDownsMapToTheirTexts) {
  ControlModel controls("主窗口", MainWindowControls());
  EXPECT_EQ(ModesFromControls(controls).display, "normal");
  struct Case {
    int display, mouse, keyboard;
    BindModes texts;
  };
  // Position -1, nothing selected, gives "normal" just as position 0 does.
  for (const Case& c : std::vector<Case>{{1, 1, 1, {"gdi", "windows", "windows"}},
                                         {4, 4, 2, {"dx3", "dx", "dx"}},
                                         {5, 5, 0, {"dx2", "dx2", "normal"}},
                                         {3, 3, -1, {"dx", "windows3", "normal"}}}) {
    controls.SetSelectedIndex(control::组合框_色图模式, c.display);
    controls.SetSelectedIndex(control::组合框_鼠标模式, c.mouse);
    controls.SetSelectedIndex(control::组合框_键盘模式, c.keyboard);
    const BindModes modes = ModesFromControls(controls);
    EXPECT_EQ(modes.display, c.texts.display);
    EXPECT_EQ(modes.mouse, c.texts.mouse);
    EXPECT_EQ(modes.keyboard, c.texts.keyboard);
  }
  EXPECT_TRUE(IsMouseMode("windows3"));
  EXPECT_FALSE(IsKeyboardMode("windows2"));
}

TEST(WindowBindingTest, BindsInTheButtonsOrder) {
  // Any call without an expectation fails a strict mock. This proves that the gdi binds move
  // nothing and that window 0 makes no call.
  testing::StrictMock<MockAutomation> plugin;
  std::vector<long long> waits;
  const BindWait wait = [&](std::chrono::milliseconds ms) { waits.push_back(ms.count()); };
  {
    InSequence in_order;
    EXPECT_CALL(plugin, GetClientSize(7u, _, _))
        .WillOnce(DoAll(SetArgReferee<1>(640), SetArgReferee<2>(480), Return(1)));
    // 1920 - 640 + 50 = 1330, which leaves the last 50 of the 640 columns past the right edge.
    EXPECT_CALL(plugin, MoveWindow(7u, 1920 - 640 + 50, 0));
    EXPECT_CALL(plugin, SetWindowState(7u, 1));
    EXPECT_CALL(plugin, BindWindow(7u, "dx2", "windows", "dx", 0)).WillOnce(Return(1));
  }
  EXPECT_TRUE(BindTarget(plugin, 7, {"dx2", "windows", "dx"}, 1920, wait));
  EXPECT_EQ(waits, std::vector<long long>{300});

  // Background modes that need no activation bind straight away; window 0 binds nothing.
  EXPECT_CALL(plugin, BindWindow(7u, "gdi", "windows", "windows", 0)).WillOnce(Return(1)).WillOnce(Return(0));
  EXPECT_TRUE(BindTarget(plugin, 7, {"gdi", "windows", "windows"}, 1920, wait));
  EXPECT_FALSE(BindTarget(plugin, 7, {"gdi", "windows", "windows"}, 1920, wait)) << "the object refused the window";
  EXPECT_FALSE(BindTarget(plugin, 0, {"gdi", "dx", "windows"}, 1920, wait));
}

}  // namespace
}  // namespace qs
