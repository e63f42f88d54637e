// Picking the target window with the simulated desktop's pointer: what each tick shows, the
// blinking frame, and what letting go leaves behind.
#include "binding/window_picker.h"

#include <gtest/gtest.h>

#include "automation/sim/simulated_desktop.h"
#include "core/control_names.h"
#include "core/main_window_controls.h"

namespace qs {
namespace {

// The second title is longer than the status line shows, and the bind button starts disabled so
// that its enabling by a finished pick can be seen.
class WindowPickerTest : public ::testing::Test {
 protected:
  WindowPickerTest() {
    first = desktop.AddWindow("第一", {100, 100, 200, 200});
    second = desktop.AddWindow(std::string(300, 'a') + "尾", {500, 100, 200, 200});
    controls.SetEnabled(control::按钮_绑定, false);
  }

  SimulatedDesktop desktop;
  ControlModel controls{"主窗口", MainWindowControls()};
  std::atomic<WindowHandle> picked{0};
  WindowPicker picker{desktop, controls, picked};
  WindowHandle first = 0;
  WindowHandle second = 0;
};

// Follows one pick from start to end: the timer's text goes to "200", each tick reads the pointer
// and updates the labels and the frame, and the end stores the handle and sets the timer back to
// "0".
TEST_F(WindowPickerTest, EachTickNamesTheWindowUnderThePointerAndBlinksItsFrame) {
  picker.Start();
  EXPECT_EQ(controls.Text(control::时钟1), "200");
  desktop.SetPointer({150, 150});
  picker.Track();
  EXPECT_EQ(controls.Text(control::标签_窗口句柄), std::to_string(first));
  EXPECT_EQ(controls.Text(control::标签_状态), "  窗口句柄:" + std::to_string(first) + " 窗口标题:第一");
  EXPECT_EQ(desktop.FramedWindows(), (std::set<WindowHandle>{first}));
  picker.Track();  // the pointer rests: the frame goes, then comes back
  EXPECT_TRUE(desktop.FramedWindows().empty());
  picker.Track();
  EXPECT_EQ(desktop.FramedWindows(), (std::set<WindowHandle>{first}));

  desktop.SetPointer({550, 150});
  picker.Track();
  EXPECT_EQ(desktop.FramedWindows(), (std::set<WindowHandle>{second})) << "the old frame is taken away";
  EXPECT_EQ(controls.Text(control::标签_状态),
            "  窗口句柄:" + std::to_string(second) + " 窗口标题:" + std::string(255, 'a'))
      << "the title is cut after 255 characters";

  // The pick takes the window of the last tick, not the first one passed over.
  picker.End();
  EXPECT_EQ(picked.load(), second);
  EXPECT_TRUE(controls.Enabled(control::按钮_绑定));
  EXPECT_TRUE(desktop.FramedWindows().empty());
  EXPECT_EQ(desktop.RepaintCount(second), 1) << "the last framed window draws itself again";
  EXPECT_EQ(desktop.RepaintCount(first), 0);
  EXPECT_EQ(controls.Text(control::时钟1), "0");
  EXPECT_FALSE(picker.Picking());
}

// The label already holds "77", yet the stored handle stays 0: without a start, the end does not
// take a handle from the label, and a late tick draws no frame.
TEST_F(WindowPickerTest, ALetGoWithoutAPickChangesNothingButTheTimer) {
  controls.SetText(control::标签_窗口句柄, "77");
  picker.End();
  picker.Track();
  EXPECT_EQ(picked.load(), 0u);
  EXPECT_FALSE(controls.Enabled(control::按钮_绑定));
  EXPECT_TRUE(desktop.FramedWindows().empty());
}

// Two ticks on one window leave its frame hidden. Ending then must not blink it back on, and the
// window still counts as picked.
TEST_F(WindowPickerTest, APickEndedOnTheFramedWindowsHiddenBlinkLeavesNoFrame) {
  picker.Start();
  desktop.SetPointer({150, 150});
  picker.Track();
  picker.Track();  // frame hidden now
  picker.End();
  EXPECT_TRUE(desktop.FramedWindows().empty());
  EXPECT_EQ(picked.load(), first);
}

}  // namespace
}  // namespace qs
