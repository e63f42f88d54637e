/*
 * Checks the colour pick from its start through its ticks to its end. Start refuses or begins the
 * pick, Track takes a screen point and writes its coordinates and colour into the boxes, and End
 * stops it; the timer box shows "100" while a pick runs and "0" otherwise. The window handle is
 * read from the shared runner environment, so a test changes the course of a pick by storing
 * another handle there.
 */
#include "binding/colour_pick.h"

#include <gtest/gtest.h>

#include "automation/sim/simulated_desktop.h"
#include "core/control_names.h"
#include "core/main_window_controls.h"
#include "core/window_tables.h"
#include "runner/runner_fixture.h"

namespace qs {
namespace {

// Rows of the coordinate-type combo box: the first makes the pick count from the window's client
// area, the second from the screen.
constexpr int kWindowItem = 0;
constexpr int kScreenItem = 1;

// A picked window at (100, 50) whose client pixel (400, 250) is 05A0FF; the automation object
// is unbound, as it is after the stop-all of a press, so it reads screen points.
class ColourPickTest : public ::testing::Test {
 protected:
  // Client (400, 250) is screen (500, 300), the point most tests track. The editor's colour box
  // starts with "kept", so that a write to it can be told from no write.
  ColourPickTest() {
    desktop->SetPixel(window, 400, 250, 0x05A0FF);
    env.bound_window.store(window);
    env.automation.Set(desktop->CreateAutomation());  // never bound
    editor.SetText(control::编辑框_脚本颜色判断, "kept");
  }

  void Mode(int item) { main_controls.SetSelectedIndex(control::组合框_找色坐标类型, item); }
  std::string Text(const char* box) const { return main_controls.Text(box); }

  // The order of the members matters from here on: the window needs the desktop, `env` refers to
  // the controls, desktop, sound and messages, and `pick` is built last on top of `env`.
  std::shared_ptr<SimulatedDesktop> desktop = std::make_shared<SimulatedDesktop>(1024, 768);
  WindowHandle window = desktop->AddWindow("游戏", {100, 50, 640, 480}, 0x202020);
  ControlModel main_controls{"主窗口", MainWindowControls()};
  ControlModel editor{"高级脚本编辑器", AdvancedEditorSpec().controls};
  bool editor_open = false;
  test::CountingSound sound;
  test::RecordingMessages messages;
  RunnerEnvironment env{main_controls, *desktop, sound, messages, "."};
  // The editor is looked up through a callback, so a test can set `editor_open` after the pick is
  // built. Null stands for a closed editor.
  ColourPick pick{env, [this] { return editor_open ? &editor : nullptr; }};
};

// Screen (500, 300) less the window's place (100, 50) gives 400,250.
TEST_F(ColourPickTest, WindowCoordinatesCountFromTheClientAreaAtThePress) {
  Mode(kWindowItem);
  editor_open = true;
  ASSERT_TRUE(pick.Start());
  EXPECT_EQ(Text(ColourPick::kTimer), "100");
  ASSERT_TRUE(pick.Track({500, 300}));
  EXPECT_EQ(Text(control::编辑框_找色触发条件), "400,250|05A0FF");
  for (const char* box : {control::编辑框_坐标X, control::编辑框_测试X}) EXPECT_EQ(Text(box), "400") << box;
  for (const char* box : {control::编辑框_坐标Y, control::编辑框_测试Y}) EXPECT_EQ(Text(box), "250") << box;
  EXPECT_EQ(editor.Text(control::编辑框_脚本颜色判断), "400,250|05A0FF");
  EXPECT_EQ(editor.Text(control::编辑框_坐标X), "400");
  EXPECT_EQ(editor.Text(control::编辑框_坐标Y), "250");
  EXPECT_EQ(pick.ShownColour(), 0x05A0FFu);

  // The window moves during the pick: the example box follows it, the coordinate boxes keep
  // counting from where it was at the press.
  desktop->MoveWindowTo(window, {110, 60});
  // The same screen point is now 500 - 110 = 390 and 300 - 60 = 240 in the moved window. Only the
  // coordinates are compared, as another client pixel, with another colour, has come under the
  // point.
  ASSERT_TRUE(pick.Track({500, 300}));
  EXPECT_EQ(Text(control::编辑框_找色触发条件).substr(0, 8), "390,240|");
  EXPECT_EQ(Text(control::编辑框_坐标X), "400");

  pick.End();
  EXPECT_FALSE(pick.Active());
  EXPECT_EQ(Text(ColourPick::kTimer), "0");
}

// The editor is open here, so "kept" shows that the screen mode, not a closed editor, holds back
// the write.
TEST_F(ColourPickTest, ScreenCoordinatesLeaveTheAdvancedEditorAlone) {
  Mode(kScreenItem);
  editor_open = true;
  env.bound_window.store(0);  // screen coordinates need no window
  ASSERT_TRUE(pick.Start());
  ASSERT_TRUE(pick.Track({500, 300}));
  EXPECT_EQ(Text(control::编辑框_找色触发条件), "500,300|05A0FF");
  EXPECT_EQ(Text(control::编辑框_坐标X), "500");
  EXPECT_EQ(Text(control::编辑框_测试Y), "300");
  EXPECT_EQ(editor.Text(control::编辑框_脚本颜色判断), "kept");
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ColourPickTest, WindowCoordinatesWithoutAPickedWindowStartNothing) {
  Mode(kWindowItem);
  env.bound_window.store(0);
  EXPECT_FALSE(pick.Start());
  EXPECT_FALSE(pick.Active());
  EXPECT_EQ(Text(ColourPick::kTimer), "0");
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "请先取窗口句柄");
  EXPECT_EQ(messages.shown[0].caption, "青梭提示");
}

// The handle is looked at again on each tick, not only at the start.
TEST_F(ColourPickTest, AHandleThatBecomesZeroEndsThePickAtTheNextTick) {
  Mode(kWindowItem);
  ASSERT_TRUE(pick.Start());
  ASSERT_TRUE(pick.Track({500, 300}));
  // Replaces what the first tick wrote; together with the new point given to the next Track, a
  // late write could not go unnoticed.
  main_controls.SetText(control::编辑框_找色触发条件, "before");
  env.bound_window.store(0);
  EXPECT_FALSE(pick.Track({510, 310}));
  EXPECT_FALSE(pick.Active());
  EXPECT_EQ(Text(ColourPick::kTimer), "0");
  EXPECT_EQ(Text(control::编辑框_找色触发条件), "before") << "the ending tick writes nothing";
  EXPECT_TRUE(messages.shown.empty()) << "the message waits until the caller has closed the pick's windows";
  // Showing the message is a separate call left to the caller, which can first take down its own
  // windows.
  pick.ShowNoWindow();
  EXPECT_EQ(messages.shown.size(), 1u);
}

}  // namespace
}  // namespace qs
