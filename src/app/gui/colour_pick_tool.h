#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "binding/colour_pick.h"
#include "core/control_model.h"
#include "core/control_names.h"
#include "core/picture_model.h"

class QLabel;

namespace qs {

class ControlWindow;
class Program;

// The colour and coordinate picker as the user works it: the press on the icon 图片框3 freezes
// the screen into a still that covers it, opens the magnifier and stops everything; while the
// button is held the icon shows the colour under the pointer and the boxes follow it; the
// release closes the still and the magnifier. The icon grabs the pointer, so the release is
// seen wherever it happens. GUI thread only.
class ColourPickTool : public QObject {
  Q_OBJECT
 public:
  static constexpr const auto& kIcon = control::图片框3;

  // `open_magnifier(true)` opens the magnifier, `(false)` closes it.
  ColourPickTool(Program& program, ControlWindow& main, std::function<ControlModel*()> advanced_editor,
                 std::function<void(bool)> open_magnifier, QObject* parent = nullptr);
  ~ColourPickTool() override;

  void Press();
  void Tick();  // 时钟_找色
  void Release();
  bool Active() const { return pick_.Active(); }
  // The full-screen still while a pick runs, else nullptr.
  ControlWindow* Still() const { return still_.get(); }
  // The icon's picture when no pick runs.
  void ShowIdleIcon();

 private:
  void CloseStill();
  void EndView();
  QLabel* Icon() const;

  Program& program_;
  ControlWindow& main_;
  std::function<void(bool)> open_magnifier_;
  ColourPick pick_;
  ControlModel still_controls_;
  PictureModel still_picture_;
  std::unique_ptr<ControlWindow> still_;
  QPointer<ControlWindow> closing_;
};

}  // namespace qs
