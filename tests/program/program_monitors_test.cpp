// The program's two monitors: their captions carry the hotkeys, the stop-all commands stop them
// (never waiting for them) and let go of what their scripts held, and the swatch is wired.
#include <gtest/gtest.h>

#include <mutex>

#include "app/program/program.h"
#include "automation/sim/simulated_desktop.h"
#include "core/control_names.h"
#include "core/settings_file.h"
#include "runner/runner_fixture.h"
#include "runner/wait_until.h"
#include "script/script_file.h"
#include "support/temp_dir.h"
#include "watch/monitor_probe.h"

namespace qs::test {
namespace {

// Runs a whole Program over a simulated desktop and drives its monitors through the same control
// model the window would use. The constructor binds one window with a known pixel. Each test then
// ticks conditions, toggles a monitor and reads captions, enabled states and held keys back.
// Monitor effects arrive asynchronously, so the tests poll for them with WaitUntil, while captions
// are checked straight after the call.
class ProgramMonitorsTest : public ::testing::Test {
 protected:
  ProgramMonitorsTest() {
    window = desktop->AddWindow("目标", {100, 100, 400, 300});
    desktop->SetPixel(window, 20, 30, 0xFF8800);
    program.CreateFolders();
    program.Env().log.Open();
    program.BindWindow(window);
    ControlModel& c = program.Controls();
    // Small intervals and no delay between conditions let a monitor reach its first match well
    // within the polling waits.
    c.SetText(control::编辑框_找色时间间隔, "5");
    c.SetText(control::编辑框_找图时间间隔, "5");
    c.SetText(control::编辑框_条件间延时, "0");
  }

  TempDir data;
  std::shared_ptr<SimulatedDesktop> desktop = std::make_shared<SimulatedDesktop>();
  WindowHandle window = 0;
  CountingSound sound;
  RecordingMessages messages;
  // Declared last because it is built from the members above: they exist before it and are
  // destroyed after it.
  Program program{*desktop, sound, messages, data.Path(), [](std::chrono::milliseconds) {}};
};

TEST_F(ProgramMonitorsTest, StopAllStopsBothMonitorsAndReleasesWhatTheirScriptsHeld) {
  ControlModel& c = program.Controls();
  // The script presses Shift and then sits in a long delay without a release line, so within the
  // test only the stop can let the key go.
  ASSERT_TRUE(WriteScriptFile(program.Env().ScriptFolder() / "按住.txt", {"键盘:Shift|按住", "延时:60000"}));
  c.SetChecked("选择框_找色条件1", true);
  // Matches the pixel the fixture set at 20,30 to FF8800, so the condition holds and its script
  // starts.
  c.SetText("编辑框_找色触发条件1", "20,30|FF8800");
  c.SetChecked("选择框_找色执行脚本1", true);
  c.SetText("编辑框_找色脚本名1", "按住.txt");
  c.SetSelectedIndex("组合框_找色脚本单位1", 2);
  ProgramMonitors& monitors = program.Monitors();

  monitors.StartStopColourMonitor();
  monitors.StartStopPictureMonitor();
  EXPECT_EQ(c.Text(control::按钮_找色开始停止), "找色停止(Ctrl+F11)");
  EXPECT_EQ(c.Text(control::按钮_找图开始停止), "找图关闭(Ctrl+F12)");
  // Without this wait the stop could come before the key press, and the final check for no held
  // keys would pass without proving a release.
  ASSERT_TRUE(WaitUntil([&] { return !desktop->HeldKeys().empty(); }));

  program.StopAll();
  EXPECT_FALSE(monitors.ColourMonitorRunning());
  EXPECT_FALSE(monitors.PictureMonitorRunning());
  EXPECT_EQ(c.Text(control::按钮_找色开始停止), "找色开始(Ctrl+F11)");
  EXPECT_EQ(c.Text(control::按钮_找图开始停止), "找图开始(Ctrl+F12)");
  EXPECT_EQ(c.Text(control::标签_状态), "  程序已停止");
  // Polled, unlike the running flags above, because the key may come up after StopAll has
  // returned.
  EXPECT_TRUE(WaitUntil([&] { return desktop->HeldKeys().empty(); }));
  program.Shutdown();
}

TEST_F(ProgramMonitorsTest, TheCaptionsReadTheHotkeyTextsAndTheSwatchHearsTheColour) {
  ProgramMonitors& monitors = program.Monitors();
  monitors.SetHotkeyTexts([] { return std::string("Alt+1"); }, [] { return std::string("Alt+2"); });
  std::mutex mutex;
  std::string heard;
  // The lock lets the callback write the string from another thread while the test polls it.
  monitors.OnColourShown([&](const std::string& colour, long long) {
    std::lock_guard lock(mutex);
    heard = colour;
  });
  ControlModel& c = program.Controls();
  c.SetChecked("选择框_找色条件1", true);
  c.SetText("编辑框_找色触发条件1", "20,30|FF8800");
  monitors.StartStopColourMonitor();
  EXPECT_EQ(c.Text(control::按钮_找色开始停止), "找色停止(Alt+1)");
  EXPECT_TRUE(WaitUntil([&] {
    std::lock_guard lock(mutex);
    return heard == "FF8800";
  }));
  // The same call toggles: the first one started the monitor, this one stops it, and the caption
  // keeps the custom hotkey text.
  monitors.StartStopColourMonitor();
  EXPECT_EQ(c.Text(control::按钮_找色开始停止), "找色开始(Alt+1)");
  monitors.StartStopPictureMonitor();
  EXPECT_EQ(c.Text(control::按钮_找图开始停止), "找图关闭(Alt+2)");
}

// An unticked condition's row is greyed out from the start, after the settings file ticks
// some, and after any tick, not only after a click on a tick box.
TEST_F(ProgramMonitorsTest, ConditionRowsFollowTheirTicksFromTheStartAndAfterASettingsLoad) {
  const ControlModel& c = program.Controls();
  for (const char* what : {"找色", "找图"}) {
    for (int n = 1; n <= 4; ++n) {
      SCOPED_TRACE(std::string(what) + std::to_string(n));
      // For 找色 and n = 1 this builds 编辑框_找色触发条件1; the loops cover four rows for each monitor.
      EXPECT_FALSE(c.Enabled(std::string("编辑框_") + what + "触发条件" + std::to_string(n)));
      EXPECT_EQ(c.Colour(std::string("标签_") + what + "执行" + std::to_string(n)), 0x808080u);
    }
  }
  const std::filesystem::path config = data.Path() / "config.ini";
  program.Controls().SetChecked("选择框_找图条件3", true);
  ASSERT_TRUE(SaveSettings(config, program.Controls()));
  // Unticked after saving, so only the load can enable row 3 again; the assertion below confirms
  // it is off first.
  program.Controls().SetChecked("选择框_找图条件3", false);
  ASSERT_FALSE(c.Enabled("编辑框_找图触发条件3"));
  ASSERT_TRUE(LoadSettings(config, program.Controls()));
  EXPECT_TRUE(c.Enabled("编辑框_找图触发条件3"));
  EXPECT_TRUE(c.Enabled("按钮_找图条件脚本3"));
  EXPECT_EQ(c.Colour("标签_找图循环3"), 0x000000u);
  // Row 2 was saved unticked, so the load must leave it disabled.
  EXPECT_FALSE(c.Enabled("编辑框_找图触发条件2"));
}

}  // namespace
}  // namespace qs::test
