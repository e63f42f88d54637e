// Colours, pictures and captures of the automation object: the shared pixel calls over what
// the display mode reads.
#include <algorithm>

#include "automation/x11/x11_automation.h"

namespace qs::x11 {

// Switching on needs a new Grabber, because DisableShm is one-way and only the constructor asks
// the server for the extension. A grabber that already uses shared memory is kept together with
// its segment.
void X11Automation::SetUseShm(bool use) {
  std::lock_guard lock(mutex_);
  if (!grabber_) return;
  if (!use) {
    grabber_->DisableShm();
  } else if (!grabber_->UsesShm()) {
    grabber_ = std::make_unique<Grabber>(display_.get());
  }
}

// Fills the size that coordinates are checked against and the origin that is added to them. With
// no window bound the origin stays (0, 0), so coordinates are screen coordinates. With a window
// read off the screen at origin (100, 50), client point (3, 4) is read at (103, 54).
std::optional<X11Automation::ReadTarget> X11Automation::ReadTargetLocked(const BindingState& state) {
  Display* d = display_.get();
  ReadTarget target;
  if (state.window == None) {
    target.width = DisplayWidth(d, DefaultScreen(d));
    target.height = DisplayHeight(d, DefaultScreen(d));
    return target;
  }
  // Requests with replies: a window that has gone answers with an error, which nothing waits
  // for, and the call says it failed; no sync needed.
  Window root = None;
  int x = 0;
  int y = 0;
  unsigned int width = 0;
  unsigned int height = 0;
  unsigned int border = 0;
  unsigned int depth = 0;
  if (!XGetGeometry(d, state.window, &root, &x, &y, &width, &height, &border, &depth)) return std::nullopt;
  target.width = static_cast<int>(width);
  target.height = static_cast<int>(height);
  if (state.display == DisplayKind::kWindowContents) {
    // Looking up the visual costs extra round trips, so it is done only when the window differs
    // from the last one read. The pair is stored after success only, so a failed lookup is tried
    // again at the next read.
    if (surface_window_ != state.window) {
      XWindowAttributes attributes{};
      if (!XGetWindowAttributes(d, state.window, &attributes)) return std::nullopt;
      surface_window_ = state.window;
      surface_visual_ = attributes.visual;
    }
    target.window_contents = true;
    target.surface = {state.window,  surface_visual_,          target.width,
                      target.height, static_cast<int>(border), static_cast<int>(depth)};
    return target;
  }
  Window child = None;
  // The x and y from XGetGeometry are relative to the parent, which may be a window manager's
  // frame, so the place on the root has to be asked for separately.
  if (!XTranslateCoordinates(d, state.window, root, 0, 0, &target.origin.x, &target.origin.y, &child)) {
    return std::nullopt;
  }
  return target;
}

// The origin is added only for screen reads; a window's own contents are addressed from its client
// corner.
void X11Automation::CaptureLocked(const ReadTarget& target, int x, int y, int width, int height, Image& out) {
  if (target.window_contents) {
    CaptureWindowArea(display_.get(), *grabber_, target.surface, x, y, width, height, out);
  } else {
    CaptureScreenArea(display_.get(), *grabber_, target.origin.x + x, target.origin.y + y, width, height, out);
  }
}

// The result has the requested size even when nothing could be read, with a negative width or
// height taken as 0.
const Image& X11Automation::CaptureArea(int x, int y, int width, int height) {
  std::lock_guard lock(mutex_);
  const std::optional<ReadTarget> target =
      display_ ? ReadTargetLocked(binding_->Current()) : std::optional<ReadTarget>();
  if (target) {
    CaptureLocked(*target, x, y, width, height, capture_);
  } else {
    // Resizing keeps the pixels already in the buffer, so without the fill an earlier capture
    // would show through.
    Reshape(capture_, width, height);
    std::fill(capture_.pixels.begin(), capture_.pixels.end(), 0u);
  }
  return capture_;
}

PixelArea X11Automation::ReadArea(const ScreenRect& area) {
  PixelArea out;
  ReadAreaInto(area, out);
  return out;
}

// Reports what was really read in out.rect: the area cut to the target's bounds, or an empty
// rectangle with an empty image when there is no display, the window is gone or nothing overlaps.
void X11Automation::ReadAreaInto(const ScreenRect& area, PixelArea& out) {
  std::lock_guard lock(mutex_);
  out.rect = {};
  // The image is reshaped only to its final size: shrinking it to nothing first would make the
  // read zero-fill the whole buffer again each time.
  const std::optional<ReadTarget> target = display_ ? ReadTargetLocked(binding_->Current()) : std::nullopt;
  const ScreenRect clipped = target ? ClipToBounds(area, target->width, target->height) : ScreenRect{};
  if (clipped.width == 0) {
    Reshape(out.image, 0, 0);
    return;
  }
  out.rect = clipped;
  // The bounds are the window's, not the screen's. For a window at screen x -20 in a screen mode,
  // client columns 0 to 19 stay in the rectangle and come back black.
  CaptureLocked(*target, clipped.x, clipped.y, clipped.width, clipped.height, out.image);
}

// No lock is taken here or in the forwarding calls below: pixels_ reads back through this object's
// ReadArea calls, which lock mutex_ themselves, and a std::mutex must not be locked twice by one
// thread.
std::string X11Automation::GetColor(int x, int y) { return pixels_.GetColor(x, y); }

std::string X11Automation::FindColorE(int x1, int y1, int x2, int y2, const std::string& colour, double similarity,
                                      int direction) {
  return pixels_.FindColorE(x1, y1, x2, y2, colour, similarity, direction);
}

int X11Automation::SetPath(const std::string& folder) { return pixels_.SetPath(folder); }

std::string X11Automation::MatchPicName(const std::string& pattern) { return pixels_.MatchPicName(pattern); }

std::optional<FoundPicture> X11Automation::FindPicture(int x1, int y1, int x2, int y2, const std::string& pictures,
                                                       const std::string& tolerance, double similarity, int direction) {
  return pixels_.FindPicture(x1, y1, x2, y2, pictures, tolerance, similarity, direction);
}

int X11Automation::Capture(int x1, int y1, int x2, int y2, const std::string& file) {
  return pixels_.Capture(x1, y1, x2, y2, file);
}

std::optional<Image> X11Automation::CaptureImage(int x1, int y1, int x2, int y2) {
  return pixels_.CaptureImage(x1, y1, x2, y2);
}

int X11Automation::HoldFrame(int x1, int y1, int x2, int y2) { return pixels_.HoldFrame(x1, y1, x2, y2); }

void X11Automation::ReleaseFrame() { pixels_.ReleaseFrame(); }

}  // namespace qs::x11
