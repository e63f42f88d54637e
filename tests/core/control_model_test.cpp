// check_control_names: own controls - the windows and names here are made up for the test.

#include "core/control_model.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <thread>

#include "core/control_names.h"
#include "core/main_window_controls.h"

namespace qs {
namespace {

// Gives each test a fresh model of the main window and a log of the control names it reports, in
// order of arrival. The lock guards the log because the last test writes from two threads. The
// listener is added in the constructor body, once the log and its lock exist.
class ControlModelTest : public ::testing::Test {
 protected:
  ControlModel model{"主窗口", MainWindowControls()};
  std::mutex mutex;
  std::vector<std::string> changes;
  ControlModelTest() {
    model.Subscribe([this](const std::string& name) {
      std::lock_guard lock(mutex);
      changes.push_back(name);
    });
  }
};

TEST_F(ControlModelTest, StartsFromTheFormDefaults) {
  EXPECT_EQ(model.Text(control::按钮_脚本开始停止), "执行脚本(Shift+F10)");
  EXPECT_EQ(model.Text(control::编辑框_循环次), "1");
  EXPECT_EQ(model.Text(control::编辑框_找色相似度), "0.8");
  EXPECT_EQ(model.SelectedIndex(control::组合框_文本模式), 0);
  EXPECT_EQ(model.State(control::组合框_文本模式).items.size(), 3u);
  EXPECT_FALSE(model.Checked(control::选择框_保护盾));
  EXPECT_TRUE(model.Enabled(control::按钮_绑定));
}

TEST_F(ControlModelTest, NotifiesOnlyRealChanges) {
  model.SetText(control::标签_状态, "  脚本运行中...");
  model.SetText(control::标签_状态, "  脚本运行中...");
  // The button is enabled by default, so this changes nothing. Of the four calls only the first
  // text and the colour are logged, both under the label's name.
  model.SetEnabled(control::按钮_绑定, true);
  model.SetColour(control::标签_状态, 0xFF0000);
  EXPECT_EQ(changes, (std::vector<std::string>{control::标签_状态, control::标签_状态}));
}

TEST_F(ControlModelTest, RadioButtonsOfAGroupExcludeEachOther) {
  model.SetChecked(control::单选框_循环次, true);
  model.SetChecked(control::单选框_循环秒, true);
  EXPECT_FALSE(model.Checked(control::单选框_循环次));
  EXPECT_TRUE(model.Checked(control::单选框_循环秒));
  // The first tick reports only itself. The second reports the newly ticked button first, then the
  // one it cleared, which makes three entries.
  EXPECT_EQ(changes,
            (std::vector<std::string>{control::单选框_循环次, control::单选框_循环秒, control::单选框_循环次}));
  // Check boxes are independent.
  model.SetChecked(control::选择框_保护盾, true);
  EXPECT_TRUE(model.Checked(control::单选框_循环秒));
}

TEST(ControlModelEditTest, OneLineEditBoxesNeverHoldALineBreak) {
  ControlSpec one;
  one.name = "编辑框_一行";
  one.kind = ControlKind::Edit;
  one.text = "默认\r\n值";
  ControlSpec many;
  many.name = control::编辑框_日志;
  many.kind = ControlKind::Edit;
  many.multi_line = true;
  ControlSpec label;
  label.name = "标签_说明";
  ControlModel model("窗口", {one, many, label});
  EXPECT_EQ(model.Text("编辑框_一行"), "默认 值") << "the form default too";
  // A CR LF pair counts as one break and becomes one space, as does a lone LF; the break at the
  // end leaves nothing behind.
  model.SetText("编辑框_一行", "甲\r\n乙\n丙\r");
  EXPECT_EQ(model.Text("编辑框_一行"), "甲 乙 丙");
  model.SetText(control::编辑框_日志, "甲\r\n乙");
  EXPECT_EQ(model.Text(control::编辑框_日志), "甲\r\n乙") << "a multi-line box keeps its lines";
  model.SetText("标签_说明", "一\n二");
  EXPECT_EQ(model.Text("标签_说明"), "一\n二") << "labels may wrap";
}

TEST_F(ControlModelTest, AnUnknownNameIsAnError) {
  EXPECT_THROW(model.Text("按钮_没有"), std::out_of_range);
  EXPECT_THROW(model.SetText("按钮_没有", "x"), std::out_of_range);
  ControlSpec twice;
  twice.name = "a";
  // Controls are looked up by name, so a repeated name is refused at construction.
  EXPECT_THROW(ControlModel("w", {twice, twice}), std::invalid_argument);
}

TEST_F(ControlModelTest, ListenersMayReadTheModelBackAndThreadsMayWriteAtOnce) {
  std::string seen;
  const int id = model.Subscribe([&](const std::string& name) {
    if (name == control::编辑框_循环秒) seen = model.Text(name);  // would deadlock if called under the lock
  });
  model.SetText(control::编辑框_循环秒, "60");
  // Readable straight after the write: the listener has run by the time SetText returns.
  EXPECT_EQ(seen, "60");
  // The listener refers to a local string, so it is removed before that string goes away and
  // before the threads start.
  model.Unsubscribe(id);

  std::jthread a([this] {
    for (int i = 0; i < 2000; ++i) model.SetText(control::编辑框_循环次, std::to_string(i));
  });
  std::jthread b([this] {
    // Odd steps tick one button and even steps the other, so both threads keep changing the model
    // while the group swaps.
    for (int i = 0; i < 2000; ++i) model.SetChecked(i % 2 ? control::单选框_循环次 : control::单选框_无限循环, true);
  });
  // Both threads must finish before the checks, or the values could still change.
  a.join();
  b.join();
  // Exactly one radio button of the group stays ticked whatever the interleaving.
  EXPECT_EQ(model.Checked(control::单选框_循环次) + model.Checked(control::单选框_无限循环) +
                model.Checked(control::单选框_循环秒),
            1);
  // Only the first thread writes this box, so its last value, 1999, must survive.
  EXPECT_EQ(model.Text(control::编辑框_循环次), "1999");
}

}  // namespace
}  // namespace qs
