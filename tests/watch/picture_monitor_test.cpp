// The find-picture monitor on the simulated desktop: the picture check before it starts, the
// rectangle check on its thread, what each outcome logs and does, and a script that cannot be loaded.
#include "watch/picture_monitor.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>

#include "core/bmp_file.h"
#include "core/control_names.h"
#include "support/virtual_keys.h"
#include "watch/monitor_fixture.h"

namespace qs::test {
namespace {

// Every text the status label takes is recorded, because a later status replaces an earlier one
// and Status() alone could miss it.
class PictureMonitorTest : public MonitorTest {
 protected:
  PictureMonitorTest() {
    controls.SetText(control::按钮_找图开始停止, "找图开始(Ctrl+F12)");
    std::filesystem::create_directories(env.PictureFolder());
    // a.bmp is shown at (50, 40) of the window; b.bmp is nowhere.
    WritePicture("a.bmp", 0x112233);
    WritePicture("b.bmp", 0x445566);
    for (int y = 0; y < 3; ++y) {
      // The window gets the same pattern WritePicture stores: its pixel (52, 41) is 0x112233 + 2 *
      // 16 + 1 = 0x112254.
      for (int x = 0; x < 3; ++x) desktop->SetPixel(window, 50 + x, 40 + y, PixelOf(0x112233, x, y));
    }
    // The listener is called with the name of the control that changed, so other controls are
    // filtered out. The lock lets a test search the list while a running monitor changes the
    // label.
    status_listener_ = controls.Subscribe([this](const std::string& name) {
      if (name != control::标签_状态) return;
      std::lock_guard lock(status_mutex_);
      statuses_.push_back(controls.Text(name));
    });
  }
  // The callback captures this and writes statuses_, so it is taken off before the members are
  // destroyed.
  ~PictureMonitorTest() override { controls.Unsubscribe(status_listener_); }

  // Gives the nine pixels of a 3 x 3 picture nine different colours: x * 16 + y runs from 0 to 34.
  // With the two bases used here the sum stays within the blue byte, so red and green are the same
  // all over a picture.
  static std::uint32_t PixelOf(std::uint32_t base, int x, int y) {
    return base + static_cast<std::uint32_t>(x * 16 + y);
  }
  // Returns void because ASSERT_TRUE needs that. A failed write is recorded as a test failure,
  // though the caller carries on.
  void WritePicture(const std::string& name, std::uint32_t base) {
    Image picture(3, 3);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 3; ++x) picture.At(x, y) = PixelOf(base, x, y);
    }
    ASSERT_TRUE(WriteBmpFile(env.PictureFolder() / name, picture));
  }
  // The hotkey text has to agree with the caption the constructor gives the button: the tests
  // expect exactly that caption again once a monitor has ended.
  std::unique_ptr<Monitor> Make() {
    auto monitor = MakePictureMonitor(env);
    monitor->SetHotkeyText([] { return std::string("Ctrl+F12"); });
    return monitor;
  }
  // Compares the whole text, including the two leading spaces of the status.
  bool SawStatus(const std::string& text) {
    std::lock_guard lock(status_mutex_);
    return std::find(statuses_.begin(), statuses_.end(), text) != statuses_.end();
  }
  // Counts key-down inputs only, so a press and its release count once.
  int EnterPresses() const {
    int presses = 0;
    for (const SimInput& key : InputsOf(SimInputKind::KeyDown)) presses += key.code == kEnter ? 1 : 0;
    return presses;
  }

  std::mutex status_mutex_;
  std::vector<std::string> statuses_;
  int status_listener_ = 0;
};

// The missing picture is once the second and once the first of its list, and A.bmp differs from
// the existing a.bmp by case alone. The wording is not uniform: the message box has a colon after
// 图片 in the condition 1 case and none in the other two, while the log line keeps one form.
TEST_F(PictureMonitorTest, APictureMissingFromTheFolderKeepsTheMonitorFromStarting) {
  struct Case {
    int condition;
    const char* pictures;
    const char* message;
    const char* log;
  };
  for (const Case& c : {Case{1, "a.bmp|x.bmp", "图片:x.bmp没找到", "找图条件1:图片x.bmp没找到,找图没有开始"},
                        Case{3, "x.bmp|a.bmp", "图片x.bmp没找到", "找图条件3:图片x.bmp没找到,找图没有开始"},
                        Case{2, "A.bmp", "图片A.bmp没找到", "找图条件2:图片A.bmp没找到,找图没有开始"}}) {
    SCOPED_TRACE(c.message);
    Reset();
    // The controls outlive a case. Without this, condition 1 would still be ticked in the second
    // case, and its x.bmp could be the one reported.
    for (int n = 1; n <= 4; ++n) controls.SetChecked(Name("选择框_", "找图", "条件", n), false);
    SetCondition("找图", c.condition, c.pictures);
    auto monitor = Make();
    monitor->StartStop();
    EXPECT_FALSE(monitor->Running());
    EXPECT_EQ(controls.Text(control::按钮_找图开始停止), "找图开始(Ctrl+F12)");
    // shown is read directly from here on, so its mutex stays held to the end of the iteration.
    // Shown() takes the same mutex and is not called under it.
    std::lock_guard lock(messages.mutex);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, c.message);
    EXPECT_EQ(messages.shown[0].caption, "青梭提示!");
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(LastLogMessage(), c.log) << "the log says which condition";
  }
}

// Covers a right edge left of the left edge (400 against 500), a bottom edge equal to the top one
// (300 and 300), which counts as wrong too, and an empty right edge.
TEST_F(PictureMonitorTest, ARectangleTheWrongWayRoundEndsTheMonitorWithItsMessage) {
  struct Case {
    const char *x1, *y1, *x2, *y2;
    const char* message;  // "" when it runs
  };
  const std::vector<Case> cases{
      {"500", "", "400", "", "右下横坐标不能≤右上横坐标"},
      {"", "300", "", "300", "右下纵坐标不能≤右上纵坐标"},
      {"500", "", "", "", ""},  // an empty right edge is 2000
  };
  SetCondition("找图", 1, "a.bmp");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Reset();
    controls.SetText(control::编辑框_左上X, c.x1);
    controls.SetText(control::编辑框_左上Y, c.y1);
    controls.SetText(control::编辑框_右下X, c.x2);
    controls.SetText(control::编辑框_右下Y, c.y2);
    auto monitor = Make();
    monitor->StartStop();
    // With 500 to 2000 the rectangle is valid, but a.bmp covers only columns 50 to 52, so the
    // search runs and reports it as not found.
    if (std::string(c.message).empty()) {
      EXPECT_TRUE(WaitForLog("找图条件1,a.bmp没找到")) << "searched right of 500 only";
      EXPECT_TRUE(monitor->Running());
      continue;
    }
    // The check runs on the monitor's thread, so the message may come after StartStop has
    // returned.
    ASSERT_TRUE(WaitUntil([&] { return !Shown().empty(); }));
    // The thread has to be finished before the caption, status and log are compared, since they
    // are expected in their final state.
    monitor->Shutdown();
    EXPECT_EQ(Shown(), std::vector<std::string>{c.message});
    {
      std::lock_guard lock(messages.mutex);
      EXPECT_FALSE(messages.shown[0].cut_short) << "the box is shown before the monitor ends";
    }
    EXPECT_EQ(controls.Text(control::按钮_找图开始停止), "找图开始(Ctrl+F12)");
    EXPECT_EQ(Status(), "  找图已停止");
    EXPECT_EQ(LogMessages(), std::vector<std::string>{"找图范围有错误:" + std::string(c.message)})
        << "and nothing was searched";
  }
}

TEST_F(PictureMonitorTest, EachOutcomeLogsSaysAndActsAtTheFoundPlacePlusTheOffsets) {
  struct Case {
    const char* pictures;
    int outcome;  // 0 满足, 1 不满足
    const char* log;
    const char* status;  // "" for none
    bool fires;
    bool clicks;
    bool shows_area;  // in the debug window
  };
  const std::vector<Case> cases{
      {"b.bmp|a.bmp", 0, "找图条件1,b.bmp|a.bmp找到,触发事件", "  图片:b.bmp|a.bmp找到", true, true, true},
      {"b.bmp", 0, "找图条件1,b.bmp没找到", "  图片:b.bmp没找到", false, false, false},
      // A trigger on "not found" acts at "0,0": no mouse action.
      {"b.bmp", 1, "找图条件1,b.bmp没找到,触发事件", "  图片:b.bmp没找到", true, false, false},
      {"a.bmp", 1, "找图条件1,a.bmp找到", "", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    Reset();
    // The debug picture outlives a case. Left in place, the area found by the first case would
    // fail the next two, which expect none.
    env.found_picture.Clear();
    SetCondition("找图", 1, c.pictures, c.outcome);
    SetMouse("找图", 1, 0);
    SetKey("找图", 1);
    auto monitor = Make();
    monitor->StartStop();
    // A second line means a second pass has got this far, so the first pass is over, its action
    // included.
    ASSERT_TRUE(WaitForLog(c.log, 2));
    // The debug window shows the found area (a stop may clear it: it is looked at while running).
    std::optional<Image> area;
    if (c.shows_area) {
      // The assignment inside the condition keeps the very picture that ended the wait, whatever
      // happens to the debug window afterwards.
      EXPECT_TRUE(WaitUntil([&] { return (area = env.found_picture.Picture()).has_value(); }));
      if (area) {
        EXPECT_EQ(area->At(0, 0), PixelOf(0x112233, 0, 0));
      }
    }
    // The line is logged before the event acts: wait for the second pass's keys, not its line.
    if (c.fires) {
      EXPECT_TRUE(WaitUntil([&] { return EnterPresses() >= 2; }));
    }
    monitor->Shutdown();
    if (!c.shows_area) {
      EXPECT_FALSE(env.found_picture.Picture().has_value());
    }
    EXPECT_EQ(EnterPresses() >= 2, c.fires);
    // Needed besides the line above: a single stray Enter in a case that must not fire is still
    // below 2 and would pass there, but fails here.
    EXPECT_EQ(EnterPresses() == 0, !c.fires);
    const auto clicks = InputsOf(SimInputKind::ButtonDown);
    EXPECT_EQ(!clicks.empty(), c.clicks);
    if (c.clicks) {
      // The picture lies at (50, 40), so the click at (60, 50) is 10 further on both axes.
      EXPECT_EQ(clicks[0].x, 60);
      EXPECT_EQ(clicks[0].y, 50);
    }
    if (*c.status) {
      EXPECT_TRUE(SawStatus(c.status));
    }
  }
  EXPECT_TRUE(SawStatus("  ")) << "each pass ends with an empty status";
}

// The monitor ends by itself here, as no Stop is called: the test waits for Running() to turn
// false. The single log line at the end shows that the condition did not fire a second time.
TEST_F(PictureMonitorTest, AScriptThatCannotBeLoadedStopsTheMonitor) {
  SetCondition("找图", 1, "a.bmp");
  SetScript("找图", 1, "没有.txt", "1", 0);
  auto monitor = Make();
  monitor->StartStop();
  ASSERT_TRUE(WaitUntil([&] { return !monitor->Running(); }));
  monitor->Shutdown();
  EXPECT_EQ(Shown(), std::vector<std::string>{"脚本文件打开失败！"});
  EXPECT_EQ(controls.Text(control::按钮_找图开始停止), "找图开始(Ctrl+F12)");
  EXPECT_EQ(Status(), "  找图已停止");
  EXPECT_EQ(CountLog("找图条件1,a.bmp找到,触发事件"), 1);
}

}  // namespace
}  // namespace qs::test
