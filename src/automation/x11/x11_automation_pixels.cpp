// Colours, pictures and captures of the automation object: the shared pixel calls over what
// the display mode reads.
#include <algorithm>

#include "automation/x11/x11_automation.h"
#include "automation/x11/x11_windows.h"

namespace qs::x11 {

void X11Automation::SetUseShm(bool use) {
  std::lock_guard lock(mutex_);
  if (!grabber_) return;
  if (!use) {
    grabber_->DisableShm();
  } else if (!grabber_->UsesShm()) {
    grabber_ = std::make_unique<Grabber>(display_.get());
  }
}

std::optional<ScreenRect> X11Automation::BoundsLocked(const BindingState& state) {
  if (state.window == None) {
    const int screen = DefaultScreen(display_.get());
    return ScreenRect{0, 0, DisplayWidth(display_.get(), screen), DisplayHeight(display_.get(), screen)};
  }
  const std::optional<WindowPlace> place = PlaceOf(display_.get(), state.window);
  if (!place) return std::nullopt;
  return ScreenRect{0, 0, place->width, place->height};
}

Image X11Automation::CaptureAreaLocked(const BindingState& state, int x, int y, int width, int height) {
  if (state.window == None) return CaptureScreenArea(display_.get(), *grabber_, x, y, width, height);
  if (state.display == DisplayKind::kWindowContents) {
    return CaptureWindowArea(display_.get(), *grabber_, state.window, x, y, width, height);
  }
  const std::optional<WindowPlace> place = PlaceOf(display_.get(), state.window);
  if (!place) return Image(std::max(width, 0), std::max(height, 0));
  return CaptureScreenArea(display_.get(), *grabber_, place->client_x + x, place->client_y + y, width, height);
}

Image X11Automation::CaptureArea(int x, int y, int width, int height) {
  std::lock_guard lock(mutex_);
  if (!display_) return Image(std::max(width, 0), std::max(height, 0));
  return CaptureAreaLocked(binding_->Current(), x, y, width, height);
}

PixelArea X11Automation::ReadArea(const ScreenRect& area) {
  std::lock_guard lock(mutex_);
  if (!display_) return {};
  const BindingState state = binding_->Current();
  const std::optional<ScreenRect> bounds = BoundsLocked(state);
  if (!bounds) return {};
  const ScreenRect clipped = ClipToBounds(area, bounds->width, bounds->height);
  if (clipped.width == 0) return {};
  return {clipped, CaptureAreaLocked(state, clipped.x, clipped.y, clipped.width, clipped.height)};
}

std::string X11Automation::GetColor(int x, int y) { return pixels_.GetColor(x, y); }

std::string X11Automation::FindColorE(int x1, int y1, int x2, int y2, const std::string& colour, double similarity,
                                      int direction) {
  return pixels_.FindColorE(x1, y1, x2, y2, colour, similarity, direction);
}

int X11Automation::SetPath(const std::string& folder) { return pixels_.SetPath(folder); }

std::string X11Automation::MatchPicName(const std::string& pattern) { return pixels_.MatchPicName(pattern); }

std::string X11Automation::FindPicE(int x1, int y1, int x2, int y2, const std::string& pictures,
                                    const std::string& tolerance, double similarity, int direction) {
  return pixels_.FindPicE(x1, y1, x2, y2, pictures, tolerance, similarity, direction);
}

int X11Automation::Capture(int x1, int y1, int x2, int y2, const std::string& file) {
  return pixels_.Capture(x1, y1, x2, y2, file);
}

}  // namespace qs::x11
