#pragma once

// Xlib first: XShm.h relies on its types.
#include "automation/x11/x11_xlib.h"
// (separate block so that include sorting keeps the order)
#include <X11/extensions/XShm.h>

#include "core/image.h"

namespace qs::x11 {

// Reads rectangles of drawables into images on one connection, through a shared-memory
// segment when the server offers MIT-SHM (about 50 times faster), else with XGetImage.
// Not thread-safe: one per connection.
class Grabber {
 public:
  explicit Grabber(Display* display);
  ~Grabber();
  Grabber(const Grabber&) = delete;
  Grabber& operator=(const Grabber&) = delete;

  bool UsesShm() const { return use_shm_; }
  void DisableShm();

  // Copies the rectangle (x, y, width, height) of `drawable`, which must lie inside it, into
  // `out` with its top-left corner at (out_x, out_y). False when the server refused.
  bool Grab(Drawable drawable, Visual* visual, int depth, int x, int y, int width, int height, Image& out, int out_x,
            int out_y);

 private:
  bool GrabShm(Drawable drawable, Visual* visual, int depth, int x, int y, int width, int height, Image& out, int out_x,
               int out_y);
  bool EnsureSegment(std::size_t bytes);
  void ReleaseSegment();

  Display* display_;
  bool use_shm_ = false;
  XShmSegmentInfo segment_{};
  std::size_t segment_bytes_ = 0;
};

// Copies an XImage's pixels into `out` at (out_x, out_y) as 0xRRGGBB.
void CopyImage(const XImage& image, Visual* visual, Image& out, int out_x, int out_y);

// Makes `image` width x height (at least 0) in place, keeping its buffer: it grows only when
// it is too small, so that reading the same size again touches no fresh memory. The pixels are
// left as they happen to be.
void Reshape(Image& image, int width, int height);

// What the screen shows in the rectangle, into `out` (reshaped); parts outside the screen are
// black.
void CaptureScreenArea(Display* display, Grabber& grabber, int x, int y, int width, int height, Image& out);
Image CaptureScreenArea(Display* display, Grabber& grabber, int x, int y, int width, int height);

// What a read of a window's own contents needs to know of the window. Its visual never
// changes, so callers may keep it between reads; the rest is the window's current geometry.
struct WindowSurface {
  Window window = None;
  Visual* visual = nullptr;
  int width = 0;  // inside the border
  int height = 0;
  int border = 0;
  int depth = 0;
};

// The window's own contents in the rectangle (client coordinates) into `out` (reshaped), from
// its Composite pixmap when it is redirected, else from the window itself. Unreadable parts
// (outside the window, or all of it when it is not viewable) are black.
void CaptureWindowArea(Display* display, Grabber& grabber, const WindowSurface& surface, int x, int y, int width,
                       int height, Image& out);

}  // namespace qs::x11
