#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "binding/window_picker.h"
#include "core/control_model.h"
#include "core/picture_model.h"

namespace qs {

class ColourPickTool;
class ControlWindow;
class GuiHotkeys;
class MagnifierTool;
class Program;
class QtMessageBoxes;
class ScreenTools;
class StepEditorActions;

// The program's windows over one Program: the main window (start-up and shut-down, its
// controls bound to the program's models, its events wired to their operations), the debug
// information window that carries the run log, and the companion windows the main window
// opens. Everything here runs on the GUI thread.
class ProgramWindows : public QObject {
  Q_OBJECT
 public:
  // The address after the welcome text; a click on the banner opens it in the desktop's browser.
  static constexpr char kHomePage[] = "https://qingsuo.example/";

  ProgramWindows(Program& program, QtMessageBoxes& messages, QObject* parent = nullptr);
  ~ProgramWindows() override;

  // The start-up sequence: welcome text, settings, defaults, the main window shown with its
  // banner, the working folders, the debug window opened at (0, 0).
  void StartUp();
  // Stops every worker, unbinds and closes every window; nothing is saved. Emits finished().
  void ShutDown();

  ControlWindow& MainWindow() const { return *main_; }
  // The debug information window while it is open, else nullptr.
  ControlWindow* DebugWindow() const { return debug_.get(); }
  // Opens the debug window when it is closed, closes it when it is open (the log goes with it).
  void ToggleDebugWindow();
  // A companion window by id ("快捷键窗口", "高级脚本编辑器", "截图工具"), opened on demand.
  ControlWindow* Companion(const QString& id) const;

  // The magnifier window of the screenshot tool; each keeps the caption of the tool's
  // 按钮_放大镜 ("关闭放大镜" while open, "打开放大镜" otherwise).
  void OpenMagnifier();
  void CloseMagnifier();
  void ToggleMagnifier();
  // The magnifier's window while it is open, else nullptr.
  ControlWindow* MagnifierWindow() const;
  // The colour and coordinate picker of 图片框3.
  ColourPickTool& ColourPicker() const { return *colour_pick_; }
  // The screenshot tool's capture and pictures, made when the tool first opens; else nullptr.
  ScreenTools* Screenshots() const { return screen_tools_.get(); }

  std::filesystem::path SettingsPath() const;
  const GuiHotkeys& Hotkeys() const { return *hotkeys_; }

 signals:
  void finished();

 private:
  using Operation = std::function<void()>;
  // What the program does for one of its windows, looked up by control name; every window's
  // events go through one such table, found by the window's id.
  struct WindowOperations {
    std::map<QString, Operation> actions;                                    // the user acted on a control
    std::function<void(const QString& control)> otherwise;                   // actions not in the table
    std::map<QString, std::function<void(bool down)>> left_button;           // pressed or let go over a control
    std::map<QString, Operation> timers;                                     // a timer control ticked
    std::function<void(ControlWindow& window, ControlModel& model)> opened;  // a companion opened
    Operation closed;  // a companion closed by the user, before it goes
  };
  void WireMainWindow();
  void WireCompanions();
  void Act(const QString& window, const QString& control);
  void Press(const QString& window, const QString& control, bool down);
  void Tick(const QString& window, const QString& control);
  const WindowOperations* OperationsOf(const QString& window) const;
  ControlWindow* WindowOf(const QString& id) const;
  void StartPick();
  void EndPick();
  void OpenDebugWindow();
  void CloseDebugWindow();
  void OpenCompanion(const WindowSpec& spec, bool modal);
  void SaveHotkeysClicked();
  void AdvancedSingleStepPressed();
  void SaveSettingsClicked();
  bool MaySave(bool& replace_refused);
  // Starts the background mode detection with a busy pointer over the main window until it ends.
  void DetectBackgroundModeClicked();
  // Says in the status line whether a save worked, and why not in a message box.
  void SaidSaved(bool saved, const std::string& error);
  void ShieldClicked();
  void SingleStepClicked();
  void DeleteLater(std::unique_ptr<ControlWindow> window);
  void SetMagnifierCaption(bool open);
  // Hands an editor's action to its editor and moves the focus where a failed check asks.
  bool EditorAction(StepEditorActions& editor, ControlWindow& window, const QString& control);

  Program& program_;
  QtMessageBoxes& messages_;
  std::unique_ptr<ControlWindow> main_;
  std::unique_ptr<ControlModel> debug_controls_;
  // The debug window's 图片框_当前色: the colour the find-colour monitor read last.
  PictureModel current_colour_;
  std::unique_ptr<ControlWindow> debug_;
  std::map<QString, std::unique_ptr<ControlModel>> companion_controls_;
  std::map<QString, std::unique_ptr<ControlWindow>> companions_;
  std::unique_ptr<ScreenTools> screen_tools_;       // over the screenshot tool's model
  std::map<QString, WindowOperations> operations_;  // by window id, made once
  WindowPicker picker_;
  std::unique_ptr<GuiHotkeys> hotkeys_;
  std::unique_ptr<MagnifierTool> magnifier_;     // holds keys of hotkeys_ while open
  std::unique_ptr<ColourPickTool> colour_pick_;  // opens and closes magnifier_
  std::unique_ptr<StepEditorActions> quick_editor_;
  std::unique_ptr<StepEditorActions> advanced_editor_;  // made with the advanced editor's model
  // Windows closed from their own signals are deleted later; whatever is still pending goes
  // with the program's windows, before the models it shows are gone.
  std::vector<QPointer<ControlWindow>> closing_;
  bool shut_down_ = false;
};

}  // namespace qs
