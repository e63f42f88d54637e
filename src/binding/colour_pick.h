#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "automation/platform_services.h"
#include "core/control_model.h"
#include "core/control_names.h"
#include "runner/runner_environment.h"

namespace qs {

// The colour and coordinate picker without its windows. From the press on the icon 图片框3
// until the release, each tick of 时钟_找色 writes the pointer's point and colour into the
// find-colour page's example box 编辑框_找色触发条件 and the main window's coordinate boxes,
// and, when window coordinates are picked, into the advanced editor's boxes while that window
// is open. The caller shows the still of the screen and the magnifier and stops everything
// after a successful Start; from then on the automation object is unbound, so its GetColor
// reads screen points. GUI thread only.
class ColourPick {
 public:
  static constexpr const auto& kTimer = control::时钟_找色;
  static constexpr int kTickMilliseconds = 100;
  static constexpr char kNoWindow[] = "请先取窗口句柄";
  static constexpr char kCaption[] = "青梭提示";

  // `advanced_editor` gives the advanced editor's controls while that window is open, else
  // nullptr.
  ColourPick(RunnerEnvironment& env, std::function<ControlModel*()> advanced_editor);

  // Window coordinates (item 0 of 组合框_找色坐标类型) with no picked window: says so and
  // returns false, and nothing starts. Otherwise takes the client origin of the picked window,
  // starts the timer and returns true.
  bool Start();
  // One tick with the pointer at `pointer` (screen coordinates). Returns false, having ended the
  // pick, when window coordinates are picked and the picked window handle has become 0; the
  // caller closes the pick's windows and then calls ShowNoWindow.
  bool Track(ScreenPoint pointer);
  void ShowNoWindow();
  // Stops the timer; the pick is over.
  void End();
  bool Active() const { return active_; }
  // The colour the last tick read as 0xRRGGBB, black for an empty answer: the icon shows it.
  std::uint32_t ShownColour() const { return shown_colour_; }

 private:
  bool WindowCoordinates() const;
  void TrackWindowPoint(ScreenPoint pointer, WindowHandle window, const std::string& colour);
  void WriteCoordinates(int x, int y);

  RunnerEnvironment& env_;
  std::function<ControlModel*()> advanced_editor_;
  bool active_ = false;
  ScreenPoint client_origin_;  // of the picked window at the press
  std::uint32_t shown_colour_ = 0;
};

}  // namespace qs
