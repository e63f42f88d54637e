// The program's global hotkeys in its windows over the simulated desktop: registered at
// start-up with their captions, pressed from anywhere, changed in the hotkey window, reported
// when another program holds one, and let go at the end.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <fstream>

#include "app/gui/gui_hotkeys.h"
#include "core/control_names.h"
#include "core/ini_file.h"
#include "core/text_encoding.h"
#include "gui_program/program_windows_fixture.h"
#include "support/virtual_keys.h"

namespace qs::test {
namespace {

constexpr int kF10 = 0x79;
constexpr int kF11 = 0x7A;
constexpr int kF8 = 0x77;

class ProgramHotkeysTest : public ProgramWindowsTest {};

TEST_F(ProgramHotkeysTest, StartUpRegistersTheSixHotkeysAndTheyWorkFromAnywhere) {
  Start();
  EXPECT_EQ(Controls().Text(control::按钮_全部停止), "全停(Ctrl+F9)");
  EXPECT_EQ(Controls().Text(control::按钮_脚本开始停止), "执行脚本(Ctrl+F10)");
  EXPECT_EQ(Controls().Text(control::按钮_找色开始停止), "找色开始(Ctrl+F11)");
  EXPECT_EQ(Controls().Text(control::按钮_找图开始停止), "找图开始(Ctrl+F12)");
  EXPECT_EQ(Controls().Text(control::按钮_单步调试), "单步调试 (F10)");

  program->BindWindow(window);
  program->Env().lists.main.SetLines({"延时:60000"});
  Click(control::单选框_无限循环);
  ASSERT_TRUE(Press(kHotkeyCtrl, kF10));
  ASSERT_TRUE(PumpUntil([&] { return program->Scripts().MainRunActive(); }));
  EXPECT_EQ(Controls().Text(control::按钮_脚本开始停止), "停止脚本(Ctrl+F10)");
  ASSERT_TRUE(Press(kHotkeyCtrl, kF10));  // the same hotkey stops it, as a second click does
  ASSERT_TRUE(PumpUntil([&] { return !program->Scripts().MainRunActive(); }));

  ASSERT_TRUE(Press(kHotkeyCtrl, kF9));
  EXPECT_EQ(Controls().Text(control::标签_状态), "  程序已停止");
  EXPECT_FALSE(program->Env().WindowBound());
}

// The monitors answer their hotkeys and buttons, and a condition's check box greys out or
// enables its row.
TEST_F(ProgramHotkeysTest, TheMonitorHotkeysAndButtonsStartAndStopTheMonitors) {
  constexpr int kF12 = 0x7B;
  Start();
  program->BindWindow(window);
  ASSERT_TRUE(Press(kHotkeyCtrl, kF11));
  EXPECT_EQ(Controls().Text(control::按钮_找色开始停止), "找色停止(Ctrl+F11)");
  EXPECT_TRUE(program->Monitors().ColourMonitorRunning());
  Click(control::按钮_找色开始停止);
  EXPECT_EQ(Controls().Text(control::按钮_找色开始停止), "找色开始(Ctrl+F11)");
  EXPECT_FALSE(program->Monitors().ColourMonitorRunning());

  Click(control::按钮_找图开始停止);
  EXPECT_EQ(Controls().Text(control::按钮_找图开始停止), "找图关闭(Ctrl+F12)");
  ASSERT_TRUE(Press(kHotkeyCtrl, kF12));
  EXPECT_EQ(Controls().Text(control::按钮_找图开始停止), "找图开始(Ctrl+F12)");
  EXPECT_EQ(Controls().Text(control::标签_状态), "  找图已停止");

  // The debug window shows the colour the find-colour monitor reads.
  desktop->SetPixel(window, 20, 30, 0xFF8800);
  Controls().SetChecked("选择框_找色条件1", true);
  Controls().SetText("编辑框_找色触发条件1", "20,30|FF8800");
  ASSERT_TRUE(Press(kHotkeyCtrl, kF11));
  ControlWindow* debug = windows->DebugWindow();
  ASSERT_NE(debug, nullptr);
  auto* label = debug->ControlAs<QLabel>(control::标签_当前颜色);
  auto* swatch = debug->ControlAs<QLabel>(control::图片框_当前色);
  ASSERT_TRUE(label && swatch);
  EXPECT_TRUE(PumpUntil([&] {
    return label->text() == "FF8800" && !swatch->pixmap().isNull() &&
           swatch->pixmap().toImage().pixel(0, 0) == qRgb(0xFF, 0x88, 0x00);
  }));
  ASSERT_TRUE(Press(kHotkeyCtrl, kF11));

  Click("选择框_找图条件2");
  EXPECT_TRUE(Controls().Checked("选择框_找图条件2"));
  EXPECT_TRUE(Controls().Enabled("编辑框_找图触发条件2"));
  EXPECT_TRUE(Controls().Enabled("编辑框_找色触发条件1")) << "every row is refreshed";
  EXPECT_FALSE(Controls().Enabled("编辑框_找色触发条件2"));
  EXPECT_EQ(Controls().Colour("标签_找色循环2"), 0x808080u);
}

TEST_F(ProgramHotkeysTest, AHotkeySavedInTheHotkeyWindowWorksAtOnceAndTheOldOneIsLetGo) {
  std::ofstream(data.Path() / "config.ini", std::ios::binary) << Utf8ToGb18030("[别的]\r\n留着=1\r\n");
  Start();
  Click(control::按钮_快捷键设置);
  ControlWindow* hotkey_window = windows->Companion("快捷键窗口");
  ASSERT_NE(hotkey_window, nullptr);
  EXPECT_TRUE(hotkey_window->isModal());
  auto* modifier = hotkey_window->ControlAs<QComboBox>(control::组合框_脚本快捷功能键);
  auto* key = hotkey_window->ControlAs<QLineEdit>(control::编辑框_脚本主热键);
  ASSERT_NE(modifier, nullptr);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(modifier->currentIndex(), 1) << "Ctrl, the fallback of an empty file";
  EXPECT_EQ(key->text(), "F10");

  modifier->setCurrentIndex(3);
  emit modifier->activated(3);
  key->setText("f8");
  QTest::mouseClick(hotkey_window->ControlAs<QAbstractButton>(control::按钮_快捷键保存), Qt::LeftButton);
  const auto config = data.Path() / "config.ini";
  EXPECT_EQ(ReadIniValue(config, "脚本快捷键", "功能键"), std::optional<std::string>("3"));
  EXPECT_EQ(ReadIniValue(config, "脚本快捷键", "主键"), std::optional<std::string>("f8"));
  EXPECT_EQ(ReadIniValue(config, "别的", "留着"), std::optional<std::string>("1"));
  EXPECT_EQ(Controls().Text(control::按钮_脚本开始停止), "执行脚本(Alt+F8)");
  EXPECT_NE(windows->Companion("快捷键窗口"), nullptr) << "the window stays open";

  EXPECT_FALSE(desktop->PressHotkey(kHotkeyCtrl, kF10)) << "the old combination is let go";
  program->BindWindow(window);
  program->Env().lists.main.SetLines({"延时:60000"});
  Click(control::单选框_无限循环);
  ASSERT_TRUE(Press(kHotkeyAlt, kF8));
  ASSERT_TRUE(PumpUntil([&] { return program->Scripts().MainRunActive(); }));
  program->StopAll();
}

TEST_F(ProgramHotkeysTest, ACombinationHeldByAnotherProgramTurnsTheStatusRedUntilAllRegister) {
  auto other = desktop->CreateHotkeys();
  ASSERT_TRUE(other->Register(1, kHotkeyCtrl, kF10));
  ASSERT_TRUE(other->Register(2, kHotkeyNoModifier, kF11));  // the advanced one: not reported
  Start();
  EXPECT_EQ(Controls().Text(control::标签_状态), "  快捷键_脚本热键注册失败!");
  EXPECT_EQ(Controls().Colour(control::标签_状态), 0xFF0000u);

  other.reset();
  Click(control::按钮_快捷键设置);
  QTest::mouseClick(windows->Companion("快捷键窗口")->ControlAs<QAbstractButton>(control::按钮_快捷键保存),
                    Qt::LeftButton);
  EXPECT_NE(Controls().Colour(control::标签_状态), 0xFF0000u) << "a registration that works takes the red away";
  EXPECT_TRUE(desktop->PressHotkey(kHotkeyCtrl, kF10));
}

TEST_F(ProgramHotkeysTest, TheAdvancedSingleStepHotkeyActsOnlyWhileTheAdvancedEditorIsOpen) {
  Start();
  ASSERT_TRUE(Press(kHotkeyNoModifier, kF11));
  QTest::qWait(50);
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    EXPECT_FALSE(qobject_cast<QMessageBox*>(widget) && widget->isVisible()) << "nothing ran";
  }
  Click(control::按钮_高级脚本编辑器);
  ControlWindow* editor = windows->Companion("高级脚本编辑器");
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->ControlAs<QAbstractButton>(control::按钮_单步调试)->text(), "单步调试(F11)");
  BoxCloser closer;  // unbound: the single step says so, which shows it ran
  ASSERT_TRUE(Press(kHotkeyNoModifier, kF11));
  ASSERT_TRUE(PumpUntil([&] { return !closer.texts.empty(); }));
  EXPECT_EQ(closer.texts[0], "你没有绑定窗口,请先绑定游戏窗口");
}

TEST_F(ProgramHotkeysTest, ShutDownLetsGoOfEveryHotkey) {
  Start();
  windows->MainWindow().close();
  auto next = desktop->CreateHotkeys();
  int id = 1;
  for (const auto& [modifiers, vk] : std::vector<std::pair<int, int>>{
           {kHotkeyCtrl, kF9}, {kHotkeyCtrl, kF10}, {kHotkeyCtrl, kF11}, {kHotkeyCtrl, 0x7B}, {0, kF10}, {0, kF11}}) {
    EXPECT_TRUE(next->Register(id++, modifiers, vk)) << std::hex << vk;
  }
}

}  // namespace
}  // namespace qs::test
