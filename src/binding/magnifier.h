#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "automation/platform_services.h"
#include "core/control_model.h"
#include "core/image.h"
#include "core/picture_model.h"
#include "runner/runner_environment.h"

namespace qs {

// The magnifier: the 20 x 20 screen pixels around the pointer, ten times enlarged without
// smoothing, with a cross on the pointer's pixel, the pointer's place in window and screen
// terms and the colour under it. It sits in a top corner of the screen and jumps to the other
// one when the pointer comes near it.

inline constexpr int kMagnifiedSpan = 20;  // screen pixels across
inline constexpr int kMagnification = 10;
// How near (in pixels) the pointer may come to a top corner before the magnifier leaves it.
inline constexpr int kCornerReach = 300;

// Where the magnifier window goes for this pointer: from the top-left corner to the top-right
// one when the pointer enters the top-left 300 x 300 pixels, back to (0, 0) when it is within
// 300 pixels of the right edge and above y = 300; elsewhere it stays at `place`.
ScreenPoint MagnifierPlace(ScreenPoint place, ScreenPoint pointer, int screen_width, int window_width);

// The texts the magnifier shows, and its status line.
struct MagnifierTexts {
  std::string window_point;  // 标签_坐标: "窗口坐标:" wx "," wy
  std::string screen_point;  // 标签_坐标2: "屏幕坐标:" cx "," cy
  std::string colour;        // 标签_当前颜色: "颜色:" RRGGBB
  std::string status;        // "  窗口坐标:" wx "," wy " 屏幕坐标:" cx "," cy " 颜色:" RRGGBB
};
// `origin` is the screen point that window coordinates count from.
MagnifierTexts MagnifierReadout(ScreenPoint pointer, ScreenPoint origin, std::uint32_t colour);

// The enlarged view of `around` (kMagnifiedSpan pixels square, the pointer's pixel at its
// centre), each pixel a 10 x 10 block, with the cross: a horizontal and a vertical line of
// 21 pixels through the middle of the pointer's block.
Image MagnifiedView(const Image& around);

// The square of screen pixels whose centre is the pointer; parts off the screen are black.
Image PixelsAround(PlatformServices& platform, ScreenPoint pointer);

// One refresh of the magnifier window's contents through its models: the view (画板_放大),
// the swatch (图片框_放大色彩), the three labels and the main window's status line. Window
// coordinates count from the bound window's client area; with none bound, from
// `own_window_origin` (the program's window that has the focus), else from the screen's corner.
class Magnifier {
 public:
  static constexpr int kSwatchSize = 40;

  Magnifier(RunnerEnvironment& env, ControlModel& controls, PictureModel& view, PictureModel& swatch);

  // Returns the pointer it showed.
  ScreenPoint Refresh(std::optional<ScreenPoint> own_window_origin);

 private:
  RunnerEnvironment& env_;
  ControlModel& controls_;
  PictureModel& view_;
  PictureModel& swatch_;
};

// The pointer nudged by one pixel for an arrow key (Windows virtual-key codes 37 to 40).
ScreenPoint NudgedPointer(ScreenPoint pointer, int arrow_vk);

}  // namespace qs
