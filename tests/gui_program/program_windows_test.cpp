// The program's windows over the simulated desktop, driven by their controls' names as a user
// drives them: start-up, the settings file, the script page, the debug window and shut-down.
#include "app/gui/program_windows.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <csignal>
#include <fstream>

#include "app/gui/control_window.h"
#include "app/gui/qt_message_boxes.h"
#include "app/gui/termination_signals.h"
#include "app/program/program.h"
#include "automation/sim/simulated_desktop.h"
#include "core/control_names.h"
#include "core/ini_file.h"
#include "core/text_encoding.h"
#include "gui_program/program_windows_fixture.h"
#include "runner/runner_fixture.h"
#include "script/script_file.h"
#include "support/temp_dir.h"

namespace qs::test {
namespace {

// On the main window's screen and over nothing of it: that screen has room beside it.
void ExpectBeside(const QWidget& main, const QWidget& window) {
  ASSERT_NE(main.screen(), nullptr);
  EXPECT_FALSE(window.frameGeometry().intersects(main.frameGeometry()))
      << "main window " << main.frameGeometry().x() << "," << main.frameGeometry().y() << ", window "
      << window.frameGeometry().x() << "," << window.frameGeometry().y();
  EXPECT_TRUE(main.screen()->availableGeometry().contains(window.frameGeometry()));
}

TEST_F(ProgramWindowsTest, StartUpLoadsTheSettingsSetsTheDefaultsAndOpensTheDebugWindowBesideTheMainWindow) {
  std::ofstream(data.Path() / "config.ini", std::ios::binary)
      << Utf8ToGb18030("[鼠标模式]\r\n模式=9\r\n[相似度]\r\n找色相似度=0.7\r\n[坐标偏移]\r\nX=甲乙\r\n");
  Start();
  EXPECT_EQ(Controls().Text(control::标签_状态),
            std::string("     欢迎使用青梭! 网站地址:") + ProgramWindows::kHomePage);
  EXPECT_EQ(Controls().SelectedIndex(control::组合框_鼠标模式), 0) << "an index past the items selects the first";
  EXPECT_EQ(Controls().Text(control::编辑框_找色相似度), "0.7");
  EXPECT_EQ(Controls().Text(control::编辑框_偏移X), "甲乙");
  EXPECT_EQ(Controls().SelectedIndex(control::组合框_测试键盘操作), 8);
  EXPECT_EQ(Controls().SelectedIndex(control::组合框_找色坐标类型), 0);
  EXPECT_TRUE(windows->MainWindow().isVisible());
  EXPECT_EQ(windows->MainWindow().windowTitle(), "青梭1.173 免费版");
  ASSERT_NE(windows->DebugWindow(), nullptr);
  ExpectBeside(windows->MainWindow(), *windows->DebugWindow());
  EXPECT_EQ(windows->DebugWindow()->parentWidget(), nullptr) << "the debug window has no owner";
  EXPECT_TRUE(program->Env().log.IsOpen());
  EXPECT_TRUE(std::filesystem::is_directory(data.Path() / "脚本"));
  EXPECT_TRUE(std::filesystem::is_directory(data.Path() / "图片"));
}

// Unticked conditions looked active (enabled, black) after a start with saved settings until a
// tick box was clicked.
TEST_F(ProgramWindowsTest, ConditionRowsShowTheirTicksFromTheStart) {
  std::ofstream(data.Path() / "config.ini", std::ios::binary)
      << Utf8ToGb18030("[找色操作1]\r\n启动条件=0\r\n[找图操作3]\r\n启动条件=0\r\n");
  Start();
  for (const auto& [edit, ticked] : std::vector<std::pair<const char*, bool>>{{"编辑框_找色触发条件1", true},
                                                                              {"编辑框_找色触发条件2", false},
                                                                              {"编辑框_找图触发条件3", true},
                                                                              {"编辑框_找图触发条件4", false}}) {
    auto* widget = windows->MainWindow().ControlAs<QWidget>(edit);
    ASSERT_NE(widget, nullptr) << edit;
    EXPECT_EQ(widget->isEnabled(), ticked) << edit;
  }
}

TEST_F(ProgramWindowsTest, TheDebugButtonClosesAndReopensTheWindowAndTheLogGoesWithIt) {
  Start();
  program->Env().log.LogLine("早");
  ASSERT_TRUE(PumpUntil([&] { return LogBoxText().find("早") != std::string::npos; }));
  Click(control::按钮1);
  EXPECT_EQ(windows->DebugWindow(), nullptr);
  EXPECT_FALSE(program->Env().log.IsOpen());
  program->Env().log.LogLine("关着");  // dropped: nobody can see it
  Click(control::按钮1);
  ASSERT_NE(windows->DebugWindow(), nullptr);
  ExpectBeside(windows->MainWindow(), *windows->DebugWindow());
  program->Env().log.LogLine("又开");
  ASSERT_TRUE(PumpUntil([&] { return LogBoxText().find("又开") != std::string::npos; }));
  EXPECT_EQ(LogBoxText().find("早"), std::string::npos) << "closing discarded the old log";
  EXPECT_EQ(LogBoxText().find("关着"), std::string::npos);
}

TEST_F(ProgramWindowsTest, SaveWritesTheSettingsAndAFailedSaveSaysWhy) {
  Start();
  Controls().SetText(control::编辑框_找色相似度, "0.75");
  Controls().SetChecked("选择框_找色条件1", true);
  Click(control::按钮_保存);
  const auto config = data.Path() / "config.ini";
  EXPECT_EQ(ReadIniValue(config, "相似度", "找色相似度"), std::optional<std::string>("0.75"));
  EXPECT_EQ(ReadIniValue(config, "找色操作1", "启动条件"), std::optional<std::string>("0"));
  std::ifstream in(config, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(bytes.find(Utf8ToGb18030("[相似度]\r\n")), std::string::npos) << "GB18030 with CR LF";
  EXPECT_EQ(Controls().Text(control::标签_状态), "  设置已保存");

  std::filesystem::remove(config);
  std::filesystem::create_directory(config);  // nothing can be written there, not even by root
  BoxCloser closer;
  Click(control::按钮_保存);
  ASSERT_EQ(closer.texts.size(), 1u);
  EXPECT_TRUE(closer.texts[0].startsWith("设置没有保存")) << closer.texts[0].toStdString();
  EXPECT_EQ(Controls().Text(control::标签_状态), "  设置没有保存");
}

TEST_F(ProgramWindowsTest, AnImportedScriptRunsFromTheStartButtonWithItsLogInTheDebugWindow) {
  Start();
  const auto script = data.Path() / "脚本" / "跑.txt";
  ASSERT_TRUE(WriteScriptFile(script, {"文本:你好", "", "延时:10"}));
  ChooseInNextFileDialog(QString::fromStdString(script.string()));
  Click(control::按钮_导入脚本);
  EXPECT_EQ(program->Env().lists.main.LineTexts(), (std::vector<std::string>{"文本:你好", "延时:10"}));

  program->BindWindow(window);
  Click(control::单选框_循环次);
  EXPECT_EQ(Controls().Text(control::编辑框_循环次), "1");
  Click(control::按钮_脚本开始停止);
  ASSERT_TRUE(PumpUntil([&] { return Controls().Text(control::标签_状态) == "  脚本结束"; }));
  EXPECT_EQ(Controls().Text(control::按钮_脚本开始停止), "执行脚本(Ctrl+F10)");
  ASSERT_TRUE(PumpUntil([&] { return LogBoxText().find("执行脚本完成") != std::string::npos; }));
  const std::string log = LogBoxText();
  EXPECT_NE(log.find("执行主脚本"), std::string::npos) << log;
  EXPECT_NE(log.find("向窗口发送文本-你好"), std::string::npos) << log;
}

// Single step on the main window: unbound it says so and runs nothing; bound it runs the chosen
// row, moves the choice on and says so in a balloon at the button.
TEST_F(ProgramWindowsTest, SingleStepRunsTheChosenRowAndSaysSoInABalloon) {
  Start();
  ScriptList& editor = program->Env().lists.editor;
  editor.SetLines({"延时:1", "延时:2"});
  {
    BoxCloser closer;
    Click(control::按钮_单步调试);
    ASSERT_EQ(closer.texts.size(), 1u);
    EXPECT_EQ(closer.texts[0], "你没有绑定窗口,请先绑定游戏窗口");
  }
  EXPECT_FALSE(QToolTip::isVisible());
  EXPECT_EQ(editor.SelectedRow(), -1) << "nothing ran";

  program->BindWindow(window);
  Click(control::按钮_单步调试);
  ASSERT_TRUE(PumpUntil([&] { return editor.SelectedRow() == 1; })) << "row 0 ran, row 1 is next";
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), "已执行选中的一行; 再按一次执行下一行");
  Click(control::按钮_单步调试);
  ASSERT_TRUE(PumpUntil([&] { return editor.SelectedRow() == 0; })) << "after the last row the first is next";
}

TEST_F(ProgramWindowsTest, ACancelledImportChangesNothing) {
  Start();
  program->Env().lists.main.SetLines({"延时:1"});
  OnNextFileDialog([](QFileDialog* dialog) { QMetaObject::invokeMethod(dialog, "reject"); });
  Click(control::按钮_导入脚本);
  EXPECT_EQ(program->Env().lists.main.LineTexts(), (std::vector<std::string>{"延时:1"}));
}

// Values the program sets never start an operation; the user's choice of a mode does.
TEST_F(ProgramWindowsTest, AModeChosenByTheUserUnbindsAModeSetByTheProgramDoesNot) {
  Start();
  program->BindWindow(window);
  Controls().SetSelectedIndex(control::组合框_鼠标模式, 1);
  QCoreApplication::processEvents();
  EXPECT_TRUE(program->Env().WindowBound());

  auto* text_mode = windows->MainWindow().ControlAs<QComboBox>(control::组合框_文本模式);
  ASSERT_NE(text_mode, nullptr);
  BoxCloser closer;
  text_mode->setCurrentIndex(2);
  emit text_mode->activated(2);  // as a user's choice arrives
  EXPECT_FALSE(program->Env().WindowBound());
  ASSERT_EQ(closer.texts.size(), 1u);
  EXPECT_EQ(closer.texts[0], "选择此模式时，键盘和鼠标模式都必须选择前台模式一!");
  EXPECT_EQ(Controls().SelectedIndex(control::组合框_鼠标模式), 0);
  EXPECT_EQ(Controls().SelectedIndex(control::组合框_键盘模式), 0);
}

TEST_F(ProgramWindowsTest, ShutDownStopsARunningScriptAndLetsGoOfWhatItHolds) {
  Start();
  program->BindWindow(window);
  program->Env().lists.main.SetLines({"键盘:Ctrl|按住", "延时:60000"});
  Click(control::单选框_无限循环);
  Click(control::按钮_脚本开始停止);
  ASSERT_TRUE(PumpUntil([&] { return desktop->HeldKeys().count(0x11) == 1; }));
  bool finished = false;
  QObject::connect(windows.get(), &ProgramWindows::finished, [&finished] { finished = true; });
  windows->MainWindow().close();  // as the user closes it
  EXPECT_TRUE(finished);
  EXPECT_FALSE(program->Scripts().MainRunActive());
  EXPECT_TRUE(desktop->HeldKeys().empty());
  EXPECT_EQ(Controls().Text(control::标签_状态), "  程序已停止");
  EXPECT_TRUE(Controls().Enabled(control::按钮_绑定));
}

TEST_F(ProgramWindowsTest, DraggingTheTargetIconPicksTheWindowUnderThePointerForTheBindButton) {
  Start();
  ControlWindow& main_window = windows->MainWindow();
  desktop->SetPointer({150, 150});
  emit main_window.leftButton("主窗口", control::图片框1, true);  // as the box reports a press
  ASSERT_TRUE(PumpUntil([&] { return Controls().Text(control::标签_窗口句柄) == std::to_string(window); }));
  EXPECT_EQ(Controls().Text(control::标签_状态), "  窗口句柄:" + std::to_string(window) + " 窗口标题:目标");
  emit main_window.leftButton("主窗口", control::图片框1, false);
  EXPECT_EQ(program->Env().bound_window.load(), window);
  EXPECT_TRUE(desktop->FramedWindows().empty());
  Click(control::按钮_绑定);
  EXPECT_TRUE(program->Env().WindowBound());
  EXPECT_EQ(desktop->BoundWindow(), window);
}

// An assistive tool toggles a box and sets a text without a click or a key press; that is the
// user's act too. A click on the radio button already ticked is still a click.
TEST_F(ProgramWindowsTest, WhatAnAssistiveToolDoesActsAsTheUsersOwnAct) {
  Start();
  ControlWindow& main_window = windows->MainWindow();
  main_window.ControlAs<QAbstractButton>("选择框_找色条件1")->toggle();
  EXPECT_TRUE(Controls().Checked("选择框_找色条件1"));
  main_window.ControlAs<QLineEdit>("编辑框_找色脚本名1")->setText("打怪.txt");
  EXPECT_EQ(Controls().Text("编辑框_找色脚本名1"), "打怪.txt");
  main_window.ControlAs<QAbstractButton>(control::单选框_循环秒)->toggle();
  EXPECT_TRUE(Controls().Checked(control::单选框_循环秒));
  EXPECT_EQ(Controls().Text(control::编辑框_循环秒), "60") << "the loop-time click ran once";
  Controls().SetText(control::编辑框_循环秒, "30");
  QCoreApplication::processEvents();  // the user's next act comes after the event loop turned
  Click(control::单选框_循环秒);
  EXPECT_EQ(Controls().Text(control::编辑框_循环秒), "60") << "a click on the ticked one runs it again";
  EXPECT_TRUE(Controls().Checked(control::单选框_循环秒));
}

TEST(TerminationSignalsTest, EachSignalArrivesOnceOnTheGuiThread) {
  TerminationSignals signals_in;
  std::vector<int> heard;
  QObject::connect(&signals_in, &TerminationSignals::terminationRequested,
                   [&heard](int number) { heard.push_back(number); });
  std::raise(SIGTERM);
  std::raise(SIGINT);  // only the first one counts
  ASSERT_TRUE(PumpUntil([&] { return !heard.empty(); }));
  QCoreApplication::processEvents();
  EXPECT_EQ(heard, std::vector<int>{SIGTERM});
  EXPECT_EQ(signals_in.Received(), SIGTERM);
}

// A GUI thread that never comes back to its event loop (a page that takes forever to lay out,
// a call that blocks) cannot take the signal up; the program ends all the same, with 128 + it.
TEST(TerminationSignalsTest, ASignalEndsTheProgramWhileTheGuiThreadIsStuck) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(60);  // should the program not end, SIGALRM ends it and the test fails
        TerminationSignals signals_in;
        std::raise(SIGTERM);
        for (;;) pause();  // stuck: signals come, the event loop never runs
      },
      ::testing::ExitedWithCode(128 + SIGTERM), "");
}

}  // namespace
}  // namespace qs::test
