#include "app/gui/program_windows.h"

#include <QCursor>
#include <QDesktopServices>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <string>

#include "app/gui/balloon_tip.h"
#include "app/gui/colour_pick_tool.h"
#include "app/gui/control_window.h"
#include "app/gui/file_dialog_record.h"
#include "app/gui/gui_hotkeys.h"
#include "app/gui/magnifier_tool.h"
#include "app/gui/qt_message_boxes.h"
#include "app/gui/qt_text.h"
#include "app/gui/screen_tools.h"
#include "app/gui/script_file_dialogs.h"
#include "app/gui/update_notice.h"
#include "app/program/program.h"
#include "app/program/step_editor_actions.h"
#include "app/program/window_beside.h"
#include "core/control_names.h"
#include "core/ini_file.h"
#include "core/settings_file.h"
#include "core/window_tables.h"
#include "hotkey/hotkey_window_settings.h"
#include "script/step_editor_controls.h"
#include "watch/colour_text.h"

namespace qs {
namespace {

constexpr char kMain[] = "主窗口";
constexpr char kHotkeyWindow[] = "快捷键窗口";
constexpr char kAdvancedEditor[] = "高级脚本编辑器";
constexpr char kScreenshotTool[] = "截图工具";
constexpr char kCaption[] = "青梭提示!";
constexpr int kTestKeyDefault = 8;  // "F2" in the test key drop-down
constexpr int kSwatchSize = 20;     // 图片框_当前色 of the debug window
constexpr int kBusyPoll = 100;      // ms between looks at a detection under way

constexpr const auto& kMainTabs = qs::control::选择夹1;

QMargins FrameMargins(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect client = window.geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

// Moves a window beside the main window, on the main window's screen, over none of its
// controls where there is room (window_beside.h). Until the window manager has framed a window
// its frame is not known; the main window's frame margins stand for its own.
void PlaceBesideMain(const ControlWindow& main, QWidget& window) {
  const QRect frame = main.frameGeometry();
  const QRect client = main.geometry();
  const QMargins own = FrameMargins(window);
  const QSize size = window.size().grownBy(own.isNull() ? FrameMargins(main) : own);
  // The most used controls: the title bar, the binding buttons above the tabs, and the tab bar.
  QRect keep_clear(frame.topLeft(), QPoint(frame.right(), client.top() - 1));
  if (const auto* tabs = main.ControlAs<QTabWidget>(kMainTabs)) {
    const QTabBar* bar = tabs->tabBar();
    keep_clear.setBottom(bar->mapToGlobal(QPoint(0, bar->height() - 1)).y());
  }
  const QScreen* screen = main.screen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : frame;
  const auto rect = [](const QRect& r) { return ScreenRect{r.x(), r.y(), r.width(), r.height()}; };
  const ScreenPoint place = PlaceBeside(rect(area), rect(frame), rect(keep_clear), size.width(), size.height());
  window.move(place.x, place.y);  // a top-level window's position is its frame's
}

// Places a window beside the main window again when it first shows on the screen: a window
// manager frames both windows in its own time, and only then are their frames known (openbox
// adds a title bar and borders, so a place worked out from the bare windows would overlap).
class PlaceWhenShown : public QObject {
 public:
  PlaceWhenShown(const ControlWindow& main, QWidget& window) : QObject(&window), main_(main), window_(window) {
    window.windowHandle()->installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Expose && window_.windowHandle()->isExposed() && !placed_) {
      placed_ = true;
      PlaceBesideMain(main_, window_);
    }
    return false;
  }

 private:
  const ControlWindow& main_;
  QWidget& window_;
  bool placed_ = false;
};

}  // namespace

ProgramWindows::ProgramWindows(Program& program, QtMessageBoxes& messages, QObject* parent)
    : QObject(parent),
      program_(program),
      messages_(messages),
      main_(std::make_unique<ControlWindow>(MainWindowSpec(), program.Controls())),
      debug_controls_(std::make_unique<ControlModel>(DebugWindowSpec().id, DebugWindowSpec().controls)),
      picker_(program.Env().platform, program.Controls(), program.Env().bound_window) {
  messages_.SetOwner(main_.get());
  RunnerEnvironment& env = program_.Env();
  main_->BindList(qs::control::超级列表框_脚本, env.lists.main);
  main_->BindList(qs::control::超级列表框_脚本编辑, env.lists.editor);
  main_->BindList(qs::control::超级列表框_子脚本, env.lists.sub);
  main_->BindList(qs::control::超级列表框_找色脚本, env.lists.colour_monitor);
  main_->BindList(qs::control::超级列表框_找图脚本, env.lists.picture_monitor);
  main_->BindPicture(qs::control::图片框_测试, program.TestPicture());
  quick_editor_ =
      std::make_unique<StepEditorActions>(EditorKind::Quick, program.Controls(), env.lists.editor, messages_);
  WireMainWindow();
  WireCompanions();
  ScriptController& scripts = program_.Scripts();
  HotkeyHandlers handlers = {
      {HotkeyCommand::StopAll, [this] { program_.StopAll(); }},
      // A run or monitor started by a hotkey waits until the hotkey's own modifiers are up
      // before its first input.
      {HotkeyCommand::Script,
       [this, &scripts] { scripts.StartStopScript(hotkeys_->Hotkeys().ModifiersOf(HotkeyCommand::Script)); }},
      {HotkeyCommand::ColourMonitor,
       [this] {
         program_.Monitors().StartStopColourMonitor(hotkeys_->Hotkeys().ModifiersOf(HotkeyCommand::ColourMonitor));
       }},
      {HotkeyCommand::PictureMonitor,
       [this] {
         program_.Monitors().StartStopPictureMonitor(hotkeys_->Hotkeys().ModifiersOf(HotkeyCommand::PictureMonitor));
       }},
      {HotkeyCommand::SingleStep, [this] { SingleStepClicked(); }},
      {HotkeyCommand::AdvancedSingleStep, [this] { AdvancedSingleStepPressed(); }},
  };
  hotkeys_ = std::make_unique<GuiHotkeys>(
      env.platform, program.Controls(), [&env](const std::string& text) { env.SetScriptHotkeyText(text); },
      std::move(handlers));
  magnifier_ = std::make_unique<MagnifierTool>(program_, *hotkeys_, [this] { hotkeys_->Register(SettingsPath()); });
  colour_pick_ = std::make_unique<ColourPickTool>(
      program_, *main_,
      [this]() -> ControlModel* {
        return Companion(kAdvancedEditor) != nullptr ? companion_controls_[kAdvancedEditor].get() : nullptr;
      },
      [this](bool open) { open ? OpenMagnifier() : CloseMagnifier(); });
  // The monitors' captions name their hotkeys as last registered (read on any thread).
  program_.Monitors().SetHotkeyTexts([this] { return hotkeys_->Hotkeys().ColourMonitorText(); },
                                     [this] { return hotkeys_->Hotkeys().PictureMonitorText(); });
  // On the monitor's thread, into models only: the debug window repaints on the GUI thread.
  program_.Monitors().OnColourShown([this](const std::string& colour, long long) {
    debug_controls_->SetText(qs::control::标签_当前颜色, colour);
    current_colour_.Show(
        Image(kSwatchSize, kSwatchSize, static_cast<std::uint32_t>(HexTextToNumber(colour)) & 0xFFFFFF));
  });
}

ProgramWindows::~ProgramWindows() {
  ShutDown();
  for (const QPointer<ControlWindow>& window : closing_) delete window.data();
}

void ProgramWindows::DeleteLater(std::unique_ptr<ControlWindow> window) {
  window->hide();
  closing_.emplace_back(window.get());
  window.release()->deleteLater();
}

std::filesystem::path ProgramWindows::SettingsPath() const { return program_.DataFolder() / "config.ini"; }

void ProgramWindows::StartUp() {
  ControlModel& controls = program_.Controls();
  controls.SetText(qs::control::标签_状态, std::string("     欢迎使用青梭! 网站地址:") + kHomePage);
  program_.RemoveStaleTemporaryFiles();
  IniRefusal refusal = IniRefusal::None;
  LoadSettings(SettingsPath(), controls, &refusal);
  if (refusal != IniRefusal::None) {
    // The file stays as it is; 保存 asks before it replaces it.
    controls.SetText(qs::control::标签_状态, "  config.ini没有读入(" + IniRefusalText(refusal) + "),使用默认设置");
  }
  controls.SetSelectedIndex(qs::control::组合框_测试键盘操作, kTestKeyDefault);
  main_->show();
  if (auto* banner = main_->ControlAs<QLabel>(qs::control::图片框_广告))
    banner->setPixmap(QPixmap(":/qingsuo/banner.png"));
  controls.SetSelectedIndex(qs::control::组合框_找色坐标类型, 0);
  StartUpdateNotice(*this, controls);  // never waits for the network
  if (auto* icon = main_->ControlAs<QLabel>(qs::control::图片框1)) icon->setPixmap(QPixmap(":/qingsuo/target.png"));
  colour_pick_->ShowIdleIcon();
  hotkeys_->Register(SettingsPath());
  program_.CreateFolders();
  OpenDebugWindow();
  // The main window is what the user works in: it keeps the focus.
  main_->raise();
  main_->activateWindow();
}

void ProgramWindows::ShutDown() {
  if (shut_down_) return;
  shut_down_ = true;
  program_.Shutdown();  // stops everything, unbinds and brings a hidden target back
  // The program may outlive these windows: its captions keep the texts without the hotkeys.
  program_.Monitors().SetHotkeyTexts([text = hotkeys_->Hotkeys().ColourMonitorText()] { return text; },
                                     [text = hotkeys_->Hotkeys().PictureMonitorText()] { return text; });
  program_.Monitors().OnColourShown(nullptr);
  colour_pick_.reset();  // lets go of the pointer and closes its still
  magnifier_.reset();    // gives its keys back without registering the user's again
  hotkeys_->ReleaseAll();
  if (screen_tools_) screen_tools_->Detach();
  for (auto& [id, window] : companions_) DeleteLater(std::move(window));
  companions_.clear();
  CloseDebugWindow();
  main_->hide();
  emit finished();
}

ControlWindow* ProgramWindows::Companion(const QString& id) const {
  auto it = companions_.find(id);
  return it == companions_.end() ? nullptr : it->second.get();
}

void ProgramWindows::WireMainWindow() {
  RunnerEnvironment& env = program_.Env();
  ScriptController& scripts = program_.Scripts();
  auto dialogs = [this] {
    return ScriptFileDialogs{*main_->ControlAs<FileDialogRecord>(qs::control::通用对话框1), main_.get(),
                             program_.Env().ScriptFolder()};
  };
  WindowOperations& main = operations_[kMain];
  main.actions = {
      {qs::control::按钮_保存, [this] { SaveSettingsClicked(); }},
      {qs::control::按钮_全部停止, [this] { program_.StopAll(); }},
      {qs::control::按钮_绑定, [this] { program_.Bind(); }},
      {qs::control::按钮_隐藏, [this] { program_.HideOrShow(); }},
      {qs::control::按钮_自动图色模式, [this] { DetectBackgroundModeClicked(); }},
      {qs::control::按钮_测试, [this] { program_.TestModes().Start(); }},
      {qs::control::组合框_鼠标模式, [this] { program_.ModesChanged(); }},
      {qs::control::组合框_键盘模式, [this] { program_.ModesChanged(); }},
      {qs::control::组合框_色图模式, [this] { program_.ModesChanged(); }},
      {qs::control::组合框_文本模式, [this] { program_.TextModeChanged(); }},
      {qs::control::按钮_脚本开始停止, [&scripts] { scripts.StartStopScript(); }},
      {qs::control::单选框_循环次, [&scripts] { scripts.LoopCountClicked(); }},
      {qs::control::单选框_循环秒, [&scripts] { scripts.LoopSecondsClicked(); }},
      {qs::control::单选框_无限循环, [&scripts] { scripts.EndlessClicked(); }},
      {qs::control::按钮_导入脚本, [dialogs, &env] { dialogs().Import(env.lists.main); }},
      {qs::control::按钮_导入编辑脚本, [dialogs, &env] { dialogs().Import(env.lists.editor); }},
      {qs::control::按钮_保存脚本, [this, dialogs, &env] { dialogs().Save(env.lists.editor, messages_); }},
      {qs::control::按钮_单步调试, [this] { SingleStepClicked(); }},
      {qs::control::按钮1, [this] { ToggleDebugWindow(); }},
      {qs::control::选择框_保护盾, [this] { ShieldClicked(); }},
      {qs::control::按钮_高级脚本编辑器, [this] { OpenCompanion(AdvancedEditorSpec(), false); }},
      {qs::control::按钮_高级脚本编辑器1, [this] { OpenCompanion(AdvancedEditorSpec(), false); }},
      {qs::control::按钮_截图, [this] { OpenCompanion(ScreenshotToolSpec(), false); }},
      {qs::control::按钮_快捷键设置, [this] { OpenCompanion(HotkeyWindowSpec(), true); }},
      {qs::control::按钮_找色开始停止, [this] { program_.Monitors().StartStopColourMonitor(); }},
      {qs::control::按钮_找图开始停止, [this] { program_.Monitors().StartStopPictureMonitor(); }},
  };
  // The browse buttons of the monitors' conditions put a script's bare name into their row.
  // (A condition's tick box enables or greys out its row through the model, whoever ticks it.)
  for (const qs::control::MonitorPage monitor : qs::control::kMonitorPages) {
    for (int row = 1; row <= qs::control::kConditionCount; ++row) {
      const std::string button = qs::control::ConditionControl(monitor, qs::control::ConditionPart::kScriptBrowse, row);
      const std::string target = qs::control::ConditionControl(monitor, qs::control::ConditionPart::kScriptName, row);
      main.actions[ToQString(button)] = [this, dialogs, target] {
        const QString name = dialogs().ChooseScriptName();
        if (!name.isEmpty()) program_.Controls().SetText(target, ToStdString(name));
      };
    }
  }
  // The quick editor's own buttons and fields.
  main.otherwise = [this](const QString& control) { EditorAction(*quick_editor_, *main_, control); };
  // A press in the first find-colour script box shows the form a script name takes.
  const QString first_colour_script = ToQString(
      qs::control::ConditionControl(qs::control::MonitorPage::kColour, qs::control::ConditionPart::kScriptName, 1));
  main.left_button = {
      {qs::control::图片框1, [this](bool down) { down ? StartPick() : EndPick(); }},
      {ColourPickTool::kIcon,
       [this](bool down) {
         if (!colour_pick_) return;
         down ? colour_pick_->Press() : colour_pick_->Release();
       }},
      {first_colour_script,
       [this, first_colour_script](bool down) {
         auto* tip = main_->ControlAs<BalloonTip>(qs::control::气球提示框_单步);
         if (down && tip != nullptr) tip->ShowAt(main_->ControlAs<QWidget>(first_colour_script), "格式:打怪.txt");
       }},
      {qs::control::图片框_广告,
       [](bool down) {
         if (down) QDesktopServices::openUrl(QUrl(kHomePage));
       }},
  };
  main.timers = {
      {WindowPicker::kTimer, [this] { picker_.Track(); }},
      {ColourPick::kTimer,
       [this] {
         if (colour_pick_) colour_pick_->Tick();
       }},
  };
  connect(main_.get(), &ControlWindow::userAction, this, &ProgramWindows::Act);
  connect(main_.get(), &ControlWindow::leftButton, this, &ProgramWindows::Press);
  connect(main_.get(), &ControlWindow::timerTick, this, &ProgramWindows::Tick);
  connect(main_.get(), &ControlWindow::closed, this, [this] { ShutDown(); });
}

// The debug window and the companions the main window opens; each is made anew when it opens,
// so its events are wired there (OpenDebugWindow, OpenCompanion) to the tables made here.
void ProgramWindows::WireCompanions() {
  operations_[DebugWindowSpec().id.c_str()].actions = {
      {qs::control::选择框_显示图片,
       [this] {
         debug_controls_->SetVisible(qs::control::图片框_找到的图,
                                     debug_controls_->Checked(qs::control::选择框_显示图片));
       }},
  };

  // The advanced editor keeps its fields and its list while it is closed: both belong to the
  // program, the window only shows them.
  WindowOperations& advanced = operations_[kAdvancedEditor];
  auto dialogs = [this] {
    ControlWindow* window = Companion(kAdvancedEditor);
    return ScriptFileDialogs{*window->ControlAs<FileDialogRecord>(qs::control::通用对话框1), window,
                             program_.Env().ScriptFolder()};
  };
  ScriptList& list = program_.Env().lists.advanced_editor;
  advanced.actions = {
      {qs::control::按钮_保存脚本, [this, dialogs, &list] { dialogs().Save(list, messages_); }},
      {qs::control::按钮_导入编辑脚本, [dialogs, &list] { dialogs().Import(list); }},
      {qs::control::按钮_调试, [this, &list] { CopyToRunList(list, program_.Env().lists.main); }},
      {qs::control::按钮_单步调试, [this] { program_.Scripts().AdvancedSingleStep(); }},
      {qs::control::按钮_截图工具, [this] { OpenCompanion(ScreenshotToolSpec(), false); }},
  };
  // Each browse button puts a script's bare name into the box of its row.
  for (const auto& [button, target] :
       std::map<QString, std::string>{{qs::control::按钮_浏览, qs::control::编辑框_跳转_脚本名},
                                      {qs::control::按钮_浏览1, qs::control::编辑框_跳转_脚本名1},
                                      {qs::control::按钮_加入脚本浏览, qs::control::编辑框_执行子脚本}}) {
    advanced.actions[button] = [this, dialogs, target] {
      const QString name = dialogs().ChooseScriptName();
      if (!name.isEmpty()) companion_controls_[kAdvancedEditor]->SetText(target, ToStdString(name));
    };
  }
  advanced.otherwise = [this](const QString& control) {
    if (auto* window = Companion(kAdvancedEditor)) EditorAction(*advanced_editor_, *window, control);
  };
  advanced.opened = [this, &list](ControlWindow& window, ControlModel& model) {
    model.SetText(qs::control::按钮_单步调试, AdvancedSingleStepCaption(SettingsPath()));
    window.BindList(qs::control::超级列表框_脚本编辑, list);
    PrepareAdvancedEditor(model);
    if (!advanced_editor_) {
      advanced_editor_ = std::make_unique<StepEditorActions>(EditorKind::Advanced, model, list, messages_);
    }
  };

  WindowOperations& screenshots = operations_[kScreenshotTool];
  screenshots.actions = {{qs::control::按钮_放大镜, [this] { ToggleMagnifier(); }}};
  screenshots.otherwise = [this](const QString& control) { screen_tools_->OnAction(control); };
  screenshots.opened = [this](ControlWindow& window, ControlModel& model) {
    if (!screen_tools_) {
      screen_tools_ = std::make_unique<ScreenTools>(program_, model, messages_, *hotkeys_);
      screen_tools_->OnCaptureStart([this] { CloseMagnifier(); });  // the still must not show it
    }
    screen_tools_->Attach(window);
  };
  screenshots.closed = [this] {
    CloseMagnifier();
    screen_tools_->Detach();
  };

  WindowOperations& hotkeys = operations_[kHotkeyWindow];
  hotkeys.actions = {
      {qs::control::按钮_快捷键保存, [this] { SaveHotkeysClicked(); }},
      {qs::control::按钮_快捷键关闭,
       [this] {
         if (auto* window = Companion(kHotkeyWindow)) window->close();
       }},
  };
  hotkeys.opened = [this](ControlWindow&, ControlModel& model) { LoadHotkeyWindow(SettingsPath(), model); };
}

const ProgramWindows::WindowOperations* ProgramWindows::OperationsOf(const QString& window) const {
  auto found = operations_.find(window);
  return found == operations_.end() ? nullptr : &found->second;
}

ControlWindow* ProgramWindows::WindowOf(const QString& id) const {
  if (id == kMain) return main_.get();
  if (debug_ && id == ToQString(DebugWindowSpec().id)) return debug_.get();
  return Companion(id);
}

void ProgramWindows::Act(const QString& window, const QString& control) {
  if (ControlWindow* acting = WindowOf(window)) messages_.ActedIn(acting);
  const WindowOperations* operations = OperationsOf(window);
  if (operations == nullptr) return;
  if (auto action = operations->actions.find(control); action != operations->actions.end()) {
    action->second();
  } else if (operations->otherwise) {
    operations->otherwise(control);
  }
}

void ProgramWindows::Press(const QString& window, const QString& control, bool down) {
  const WindowOperations* operations = OperationsOf(window);
  if (operations == nullptr) return;
  if (auto press = operations->left_button.find(control); press != operations->left_button.end()) press->second(down);
}

void ProgramWindows::Tick(const QString& window, const QString& control) {
  const WindowOperations* operations = OperationsOf(window);
  if (operations == nullptr) return;
  if (auto tick = operations->timers.find(control); tick != operations->timers.end()) tick->second();
}

bool ProgramWindows::EditorAction(StepEditorActions& editor, ControlWindow& window, const QString& control) {
  if (!editor.Handle(ToStdString(control))) return false;
  const std::string focus = editor.TakeFocusRequest();
  if (!focus.empty()) {
    if (auto* widget = window.ControlAs<QWidget>(ToQString(focus))) widget->setFocus(Qt::OtherFocusReason);
  }
  return true;
}

// The target icon travels with the pointer while a window is picked: the box shows no picture
// and the pointer becomes the target until the button is let go. The box grabs the pointer,
// so the release is seen wherever it happens, over any window.
void ProgramWindows::StartPick() {
  program_.StopRuns();
  program_.Unbind();
  picker_.Start();
  if (auto* icon = main_->ControlAs<QLabel>(qs::control::图片框1)) {
    icon->clear();
    const QPixmap target(":/qingsuo/target.png");
    const QCursor cursor(target, target.width() / 2, target.height() / 2);
    icon->setCursor(cursor);
    icon->grabMouse(cursor);
  }
}

void ProgramWindows::EndPick() {
  picker_.End();
  if (auto* icon = main_->ControlAs<QLabel>(qs::control::图片框1)) {
    icon->releaseMouse();
    icon->unsetCursor();
    icon->setPixmap(QPixmap(":/qingsuo/target.png"));
  }
}

void ProgramWindows::SaveSettingsClicked() {
  bool replace_refused = false;
  if (!MaySave(replace_refused)) return;
  std::string error;
  SaidSaved(SaveSettings(SettingsPath(), program_.Controls(), &error, replace_refused), error);
}

// A config.ini that was not read (too large, in no known encoding) holds nothing the program
// knows of; it is replaced only when the user says so.
bool ProgramWindows::MaySave(bool& replace_refused) {
  IniRefusal refusal = IniRefusal::None;
  ReadIniDocument(SettingsPath(), &refusal);
  replace_refused = refusal != IniRefusal::None;
  if (!replace_refused) return true;
  const std::string question =
      "config.ini没有读入(" + IniRefusalText(refusal) + ")。保存会用现在的设置替换它, 它原来的内容会丢失。是否保存?";
  if (messages_.AskYesNo(question, kCaption)) return true;
  program_.Env().SetStatus("  设置没有保存");
  return false;
}

void ProgramWindows::DetectBackgroundModeClicked() {
  program_.DetectBackgroundMode();
  if (!program_.ModeDetection().Running()) return;
  // Seconds of work: the main window shows it is busy (its status line says how to cancel),
  // while the pointer still reaches 全部停止.
  main_->setCursor(Qt::BusyCursor);
  auto* watch = new QTimer(main_.get());
  connect(watch, &QTimer::timeout, this, [this, watch] {
    if (program_.ModeDetection().Running()) return;
    main_->unsetCursor();
    watch->deleteLater();
  });
  watch->start(kBusyPoll);
}

void ProgramWindows::SaidSaved(bool saved, const std::string& error) {
  // The status line says it either way: a save that works shows nothing else.
  program_.Env().SetStatus(saved ? "  设置已保存" : "  设置没有保存");
  if (!saved) messages_.ShowMessage("设置没有保存: " + error, kCaption, MessageIcon::Warning);
}

void ProgramWindows::ShieldClicked() {
  if (program_.Controls().Checked(qs::control::选择框_保护盾)) {
    messages_.ShowMessage("请确保青梭接口程序被运行，否则青梭模拟按键将失效！", "青梭提示", MessageIcon::None);
  }
}

void ProgramWindows::SingleStepClicked() {
  program_.Scripts().SingleStep();
  if (!program_.Env().WindowBound()) return;
  if (auto* tip = main_->ControlAs<BalloonTip>(qs::control::气球提示框_单步)) {
    tip->ShowAt(main_->ControlAs<QWidget>(qs::control::按钮_单步调试), "已执行选中的一行; 再按一次执行下一行");
  }
}

void ProgramWindows::ToggleDebugWindow() {
  if (debug_) {
    CloseDebugWindow();
  } else {
    OpenDebugWindow();
  }
}

void ProgramWindows::OpenDebugWindow() {
  if (debug_) return;
  RunnerEnvironment& env = program_.Env();
  env.log.Open();
  debug_controls_->SetVisible(qs::control::图片框_找到的图, debug_controls_->Checked(qs::control::选择框_显示图片));
  debug_ = std::make_unique<ControlWindow>(DebugWindowSpec(), *debug_controls_);  // no owner
  debug_->BindLog(qs::control::编辑框_日志, env.log);
  debug_->BindPicture(qs::control::图片框_找到的图, env.found_picture);
  debug_->BindPicture(qs::control::图片框_当前色, current_colour_);
  connect(debug_.get(), &ControlWindow::userAction, this, &ProgramWindows::Act);
  connect(debug_.get(), &ControlWindow::closed, this, [this] { CloseDebugWindow(); });
  PlaceBesideMain(*main_, *debug_);
  debug_->show();
  new PlaceWhenShown(*main_, *debug_);  // the debug window's child
}

void ProgramWindows::CloseDebugWindow() {
  if (!debug_) return;
  program_.Env().log.Close();      // closing the window discards the log
  DeleteLater(std::move(debug_));  // it may be the sender of the signal that closes it
}

void ProgramWindows::OpenCompanion(const WindowSpec& spec, bool modal) {
  const QString id = ToQString(spec.id);
  if (auto* open = Companion(id)) {
    open->raise();
    open->activateWindow();
    return;
  }
  auto& model = companion_controls_[id];
  if (!model) model = std::make_unique<ControlModel>(spec.id, spec.controls);
  auto window = std::make_unique<ControlWindow>(spec, *model);
  if (modal) window->setWindowModality(Qt::ApplicationModal);
  connect(window.get(), &ControlWindow::closed, this, [this, id] {
    auto it = companions_.find(id);
    if (it == companions_.end()) return;
    if (const WindowOperations* operations = OperationsOf(id); operations != nullptr && operations->closed) {
      operations->closed();
    }
    DeleteLater(std::move(it->second));
    companions_.erase(it);
  });
  if (const WindowOperations* operations = OperationsOf(id); operations != nullptr && operations->opened) {
    operations->opened(*window, *model);
  }
  connect(window.get(), &ControlWindow::userAction, this, &ProgramWindows::Act);
  window->show();
  companions_[id] = std::move(window);
}

// The window stays open; its hotkeys work as soon as they are saved.
void ProgramWindows::SaveHotkeysClicked() {
  const auto& model = companion_controls_[kHotkeyWindow];
  bool replace_refused = false;
  if (!MaySave(replace_refused)) return;
  std::string error;
  const bool saved = SaveSettingsAndHotkeys(SettingsPath(), program_.Controls(), *model, &error, replace_refused);
  SaidSaved(saved, error);
  // A hotkey that fails to register says so in the status line, over the saved text.
  if (saved) hotkeys_->Register(SettingsPath());
}

// The advanced editor's single-step hotkey acts only while that window is open.
void ProgramWindows::AdvancedSingleStepPressed() {
  if (Companion(kAdvancedEditor) != nullptr) program_.Scripts().AdvancedSingleStep();
}

void ProgramWindows::OpenMagnifier() {
  if (!magnifier_) return;
  magnifier_->Open();
  SetMagnifierCaption(true);
}

void ProgramWindows::CloseMagnifier() {
  if (!magnifier_) return;
  magnifier_->Close();
  SetMagnifierCaption(false);
}

void ProgramWindows::ToggleMagnifier() {
  if (magnifier_ && magnifier_->IsOpen()) {
    CloseMagnifier();
  } else {
    OpenMagnifier();
  }
}

ControlWindow* ProgramWindows::MagnifierWindow() const { return magnifier_ ? magnifier_->Window() : nullptr; }

void ProgramWindows::SetMagnifierCaption(bool open) {
  auto& model = companion_controls_[kScreenshotTool];
  if (!model) model = std::make_unique<ControlModel>(ScreenshotToolSpec().id, ScreenshotToolSpec().controls);
  model->SetText(qs::control::按钮_放大镜, open ? "关闭放大镜" : "打开放大镜");
}

}  // namespace qs
