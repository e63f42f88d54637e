/*
 * Works out what the magnifier shows and where it sits. Refresh drives one pass: it reads the
 * pointer, copies the surrounding pixels with PixelsAround, enlarges them with MagnifiedView, and
 * takes the colour from that same copy, so the view, the swatch and the texts agree.
 * MagnifierPlace and NudgedPointer just compute a point; moving the window or the pointer there is
 * up to the caller.
 */
#include "binding/magnifier.h"

#include <algorithm>

#include "automation/search/search_types.h"
#include "core/control_names.h"

namespace qs {
namespace {

constexpr std::uint32_t kCrossColour = 0x000000;

std::string PointText(ScreenPoint point) { return std::to_string(point.x) + "," + std::to_string(point.y); }

}  // namespace

// With a 1920 pixel screen and a 200 pixel window, pointer (100, 100) gives (1720, 0) and pointer
// (1700, 100) gives (0, 0). Both limits are strict, so x = 300 and x = 1620 leave the place alone.
// On a screen narrower than 599 pixels both tests can hold, and the later one wins.
ScreenPoint MagnifierPlace(ScreenPoint place, ScreenPoint pointer, int screen_width, int window_width) {
  if (pointer.x < kCornerReach && pointer.y < kCornerReach) place = {screen_width - window_width, 0};
  if (pointer.x > screen_width - kCornerReach && pointer.y < kCornerReach) place = {0, 0};
  return place;
}

// Window coordinates go negative left of or above the origin: pointer (90, 120) with origin (100,
// 100) reads "-10,20".
MagnifierTexts MagnifierReadout(ScreenPoint pointer, ScreenPoint origin, std::uint32_t colour) {
  const std::string window = PointText({pointer.x - origin.x, pointer.y - origin.y});
  const std::string screen = PointText(pointer);
  const std::string rgb = ColourTextOf(colour);
  return {"窗口坐标:" + window, "屏幕坐标:" + screen, "颜色:" + rgb,
          "  窗口坐标:" + window + " 屏幕坐标:" + screen + " 颜色:" + rgb};
}

Image MagnifiedView(const Image& around) {
  const int side = kMagnifiedSpan * kMagnification;
  Image view(side, side, 0);
  for (int y = 0; y < side; ++y) {
    const int from_y = y / kMagnification;
    for (int x = 0; x < side; ++x) {
      const int from_x = x / kMagnification;
      if (from_x < around.width && from_y < around.height) view.At(x, y) = around.At(from_x, from_y);
    }
  }
  // From (W/2 - 5, H/2 + 5) to (W/2 + 15, H/2 + 5) and from (W/2 + 5, H/2 - 5) to
  // (W/2 + 5, H/2 + 15): both ends drawn.
  const int middle = side / 2 + kMagnification / 2;
  // With side 200, the pointer's pixel, index 10, fills the block 100 to 109; middle is 105 and
  // the lines run from 95 to 115.
  for (int i = side / 2 - 5; i <= side / 2 + 15; ++i) {
    view.At(i, middle) = kCrossColour;
    view.At(middle, i) = kCrossColour;
  }
  return view;
}

Image PixelsAround(PlatformServices& platform, ScreenPoint pointer) {
  const ScreenRect wanted{pointer.x - kMagnifiedSpan / 2, pointer.y - kMagnifiedSpan / 2, kMagnifiedSpan,
                          kMagnifiedSpan};
  Image around(kMagnifiedSpan, kMagnifiedSpan, 0);
  const Image shot = platform.CaptureScreen(wanted);
  if (shot.Empty()) return around;
  // The capture is clipped to the screen: its first pixel is the first on-screen one.
  const int dx = std::max(0, -wanted.x);
  const int dy = std::max(0, -wanted.y);
  // At pointer x = 3 the square starts at -7, so dx is 7: screen column 0 lands in column 7 and
  // the pointer's pixel still in column 10, where the cross and the colour reading expect it.
  for (int y = 0; y < shot.height && y + dy < kMagnifiedSpan; ++y) {
    for (int x = 0; x < shot.width && x + dx < kMagnifiedSpan; ++x) around.At(x + dx, y + dy) = shot.At(x, y);
  }
  return around;
}

Magnifier::Magnifier(RunnerEnvironment& env, ControlModel& controls, PictureModel& view, PictureModel& swatch)
    : env_(env), controls_(controls), view_(view), swatch_(swatch) {}

ScreenPoint Magnifier::Refresh(std::optional<ScreenPoint> own_window_origin) {
  PlatformServices& platform = env_.platform;
  const ScreenPoint pointer = platform.CursorPosition();
  const Image around = PixelsAround(platform, pointer);
  view_.Show(MagnifiedView(around));
  const std::uint32_t colour = around.At(kMagnifiedSpan / 2, kMagnifiedSpan / 2);
  swatch_.Show(Image(kSwatchSize, kSwatchSize, colour));

  std::optional<ScreenPoint> origin;
  // One load serves both the test and the call, so they see the same window even if the binding
  // changes in between. If a bound window yields no origin, the screen's corner is used, not
  // own_window_origin.
  if (const WindowHandle bound = env_.bound_window.load(); bound != 0) {
    origin = platform.ClientOrigin(bound);
  } else {
    origin = own_window_origin;
  }
  const MagnifierTexts texts = MagnifierReadout(pointer, origin.value_or(ScreenPoint{0, 0}), colour);
  controls_.SetText(control::标签_坐标, texts.window_point);
  controls_.SetText(control::标签_坐标2, texts.screen_point);
  controls_.SetText(control::标签_当前颜色, texts.colour);
  env_.SetStatus(texts.status);
  return pointer;
}

// Screen y grows downwards, so the up key (38) subtracts one.
ScreenPoint NudgedPointer(ScreenPoint pointer, int arrow_vk) {
  switch (arrow_vk) {
    case 37:
      return {pointer.x - 1, pointer.y};
    case 38:
      return {pointer.x, pointer.y - 1};
    case 39:
      return {pointer.x + 1, pointer.y};
    case 40:
      return {pointer.x, pointer.y + 1};
    default:
      return pointer;
  }
}

}  // namespace qs
