#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "binding/magnifier.h"
#include "core/control_model.h"
#include "core/picture_model.h"

namespace qs {

class ControlWindow;
class GuiHotkeys;
class Program;

// The magnifier window: a frameless window that the window manager leaves alone, refreshed by
// its 100 ms timer, jumping away from the pointer's top corner. While it is open the four arrow
// keys belong to it, taken from every other program, and each press moves the pointer by one
// pixel; closing it gives them back and has the user's hotkeys registered again.
class MagnifierTool : public QObject {
  Q_OBJECT
 public:
  // Ids of the arrow keys, below the program hotkeys' own.
  static constexpr int kFirstArrowId = 32001;

  // `register_user_hotkeys` is run after the arrows were given back.
  MagnifierTool(Program& program, GuiHotkeys& hotkeys, std::function<void()> register_user_hotkeys,
                QObject* parent = nullptr);
  ~MagnifierTool() override;  // closes the window without registering anything again

  bool IsOpen() const { return window_ != nullptr; }
  ControlWindow* Window() const { return window_.get(); }
  void Open();
  void Close();

 private:
  void Refresh();
  void ReleaseArrows();

  Program& program_;
  GuiHotkeys& hotkeys_;
  std::function<void()> register_user_hotkeys_;
  ControlModel controls_;
  PictureModel view_;
  PictureModel swatch_;
  Magnifier magnifier_;
  std::unique_ptr<ControlWindow> window_;
  QPointer<ControlWindow> closing_;  // deleted later: it may be the sender of what closes it
};

}  // namespace qs
