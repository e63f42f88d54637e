#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "binding/selection_frame.h"
#include "core/control_model.h"
#include "core/image.h"
#include "watch/screenshot_tool.h"

namespace qs {

class ControlWindow;
class GuiHotkeys;
class Program;
class QtMessageBoxes;
class SelectionFrameView;

// The screenshot tool's window over a ScreenshotTool, and the capture it starts: the still of
// the screen taken through the platform, the selection frame shown over it, and the accepted
// rectangle becoming the capture. The capture and the transparent board outlive the window.
// GUI thread only.
class ScreenTools : public QObject {
  Q_OBJECT
 public:
  // The capture's hotkey Ctrl+1, held while the tool window is open.
  static constexpr int kCaptureHotkeyId = 101;
  static constexpr int kCaptureKey = 0x31;  // "1"

  ScreenTools(Program& program, ControlModel& tool_controls, QtMessageBoxes& messages, GuiHotkeys& hotkeys,
              QObject* parent = nullptr);
  ~ScreenTools() override;

  // The tool window opened: its boards show the capture and the transparent picture, and
  // Ctrl+1 starts a capture from anywhere.
  void Attach(ControlWindow& window);
  // The tool window closes: the maker ends, a selection in progress is dropped and Ctrl+1 is
  // given back.
  void Detach();
  // A user's act on a control of the tool window.
  void OnAction(const QString& control);
  // Takes the still of the screen and opens the selection frame over it.
  void StartCapture();
  // Runs before each capture takes its still (the magnifier closes then).
  void OnCaptureStart(std::function<void()> callback) { on_capture_start_ = std::move(callback); }
  // Writes the capture to a fresh file in the pictures folder and opens it with the desktop's
  // image editor; the copy is removed kEditCopyLifetimeMs later (the editor has read it by then,
  // and the user saves the edited picture under a name of their own).
  void EditPicture();
  static constexpr int kEditCopyLifetimeMs = 5000;
  static constexpr char kNoEditor[] = "没有找到打开图片的程序";

  ScreenshotTool& Tool() { return *tool_; }
  SelectionFrameView* Frame() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Accept(int x, int y, int width, int height);
  void CloseFrame();
  void ShowBoardSizes();

  Program& program_;
  ControlModel& controls_;
  QtMessageBoxes& messages_;
  GuiHotkeys& hotkeys_;
  std::unique_ptr<ScreenshotTool> tool_;
  SelectionFrame frame_;
  Image still_;
  QPointer<ControlWindow> window_;
  QPointer<SelectionFrameView> view_;
  QStringList edit_copies_;
  std::function<void()> on_capture_start_;  // removed when their time is up, or with the tools
};

}  // namespace qs
