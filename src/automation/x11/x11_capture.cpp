#include "automation/x11/x11_capture.h"

#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#include "automation/x11/x11_connection.h"
#include "core/interruption.h"

namespace qs::x11 {

namespace {

struct ImageDestroyer {
  void operator()(XImage* image) const {
    if (image != nullptr) XDestroyImage(image);
  }
};
using ImagePtr = std::unique_ptr<XImage, ImageDestroyer>;

int ShiftOf(unsigned long mask) { return mask == 0 ? 0 : std::countr_zero(mask); }

std::uint32_t Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  const unsigned long value = (pixel & mask) >> ShiftOf(mask);
  const unsigned long max = mask >> ShiftOf(mask);
  return static_cast<std::uint32_t>(max == 255 ? value : value * 255 / max);
}

struct Clip {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
};

// The part of (x, y, width, height) inside (0, 0, limit_width, limit_height).
Clip ClipTo(int x, int y, int width, int height, int limit_width, int limit_height) {
  const int left = std::max(x, 0);
  const int top = std::max(y, 0);
  const int right = std::min(x + width, limit_width);
  const int bottom = std::min(y + height, limit_height);
  return {left, top, right - left, bottom - top};
}

}  // namespace

void CopyImage(const XImage& image, Visual* visual, Image& out, int out_x, int out_y) {
  const unsigned long red = visual != nullptr ? visual->red_mask : image.red_mask;
  const unsigned long green = visual != nullptr ? visual->green_mask : image.green_mask;
  const unsigned long blue = visual != nullptr ? visual->blue_mask : image.blue_mask;
  const bool fast = image.bits_per_pixel == 32 && red == 0xFF0000 && green == 0xFF00 && blue == 0xFF &&
                    image.byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
  const auto width = static_cast<std::size_t>(image.width);
  for (int y = 0; y < image.height; ++y) {
    std::uint32_t* row = &out.At(out_x, out_y + y);
    if (fast) {
      // Copy and clear the padding byte in one pass (the compiler vectorises it).
      const char* source = image.data + static_cast<std::ptrdiff_t>(y) * image.bytes_per_line;
      for (std::size_t x = 0; x < width; ++x) {
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, source + x * 4, 4);
        row[x] = pixel & 0xFFFFFFu;
      }
      continue;
    }
    // Pixel by pixel a whole screen takes a while: a run that wants to stop gets the rest black
    // (and its search or capture gives up anyway).
    if (y % 64 == 0 && InterruptionRequested()) {
      for (int rest = y; rest < image.height; ++rest) std::fill_n(&out.At(out_x, out_y + rest), width, 0u);
      return;
    }
    for (int x = 0; x < image.width; ++x) {
      const unsigned long pixel = XGetPixel(const_cast<XImage*>(&image), x, y);
      row[x] = (Channel(pixel, red) << 16) | (Channel(pixel, green) << 8) | Channel(pixel, blue);
    }
  }
}

void Reshape(Image& image, int width, int height) {
  image.width = std::max(width, 0);
  image.height = std::max(height, 0);
  image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
}

Grabber::Grabber(Display* display) : display_(display) { use_shm_ = XShmQueryExtension(display_) != 0; }

Grabber::~Grabber() { ReleaseSegment(); }

void Grabber::DisableShm() {
  ReleaseSegment();
  use_shm_ = false;
}

void Grabber::ReleaseSegment() {
  if (segment_bytes_ == 0) return;
  {
    ErrorTrap trap(display_);
    XShmDetach(display_, &segment_);
  }
  shmdt(segment_.shmaddr);
  segment_ = {};
  segment_bytes_ = 0;
}

bool Grabber::EnsureSegment(std::size_t bytes) {
  if (bytes <= segment_bytes_) return true;
  ReleaseSegment();
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* address = shmat(id, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    return false;
  }
  segment_.shmid = id;
  segment_.shmaddr = static_cast<char*>(address);
  segment_.readOnly = False;
  ErrorTrap trap(display_);
  XShmAttach(display_, &segment_);
  const bool attached = trap.Check() == 0;
  // Marked for removal at once: the segment goes away with the last detach, even after a crash.
  shmctl(id, IPC_RMID, nullptr);
  if (!attached) {
    shmdt(address);
    segment_ = {};
    return false;
  }
  segment_bytes_ = bytes;
  return true;
}

bool Grabber::GrabShm(Drawable drawable, Visual* visual, int depth, int x, int y, int width, int height, Image& out,
                      int out_x, int out_y) {
  ImagePtr image(XShmCreateImage(display_, visual, static_cast<unsigned int>(depth), ZPixmap, nullptr, &segment_,
                                 static_cast<unsigned int>(width), static_cast<unsigned int>(height)));
  if (!image) return false;
  const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height);
  if (!EnsureSegment(bytes)) {
    DisableShm();  // a remote server, or no room for segments: plain requests from now on
    return false;
  }
  image->data = segment_.shmaddr;
  // The reply says whether it worked (a refusal answers with an error, which nothing else
  // waits for): one round trip, no sync.
  const Bool done = XShmGetImage(display_, drawable, image.get(), x, y, AllPlanes);
  if (!done) return false;
  CopyImage(*image, visual, out, out_x, out_y);
  return true;
}

bool Grabber::Grab(Drawable drawable, Visual* visual, int depth, int x, int y, int width, int height, Image& out,
                   int out_x, int out_y) {
  if (width <= 0 || height <= 0) return true;
  if (use_shm_) {
    if (GrabShm(drawable, visual, depth, x, y, width, height, out, out_x, out_y)) return true;
    if (!use_shm_) return Grab(drawable, visual, depth, x, y, width, height, out, out_x, out_y);
    return false;
  }
  // No image (the reply was an error) when the server refused.
  ImagePtr image(XGetImage(display_, drawable, x, y, static_cast<unsigned int>(width),
                           static_cast<unsigned int>(height), AllPlanes, ZPixmap));
  if (!image) return false;
  CopyImage(*image, visual, out, out_x, out_y);
  return true;
}

namespace {

void FillBlack(Image& image) { std::fill(image.pixels.begin(), image.pixels.end(), 0u); }

void FillBlack(Image& image, int x, int y, int width, int height) {
  for (int row = y; row < y + height; ++row) {
    std::fill_n(&image.At(x, row), static_cast<std::size_t>(width), 0u);
  }
}

// Whether the clipped rectangle is all of the one asked for.
bool Whole(const Clip& clip, int x, int y, int width, int height) {
  return clip.x == x && clip.y == y && clip.width == width && clip.height == height;
}

}  // namespace

void CaptureScreenArea(Display* display, Grabber& grabber, int x, int y, int width, int height, Image& out) {
  Reshape(out, width, height);
  const int screen = DefaultScreen(display);
  const Clip clip = ClipTo(x, y, width, height, DisplayWidth(display, screen), DisplayHeight(display, screen));
  if (!Whole(clip, x, y, width, height)) FillBlack(out);
  if (clip.Empty()) return;
  const int out_x = clip.x - x;
  const int out_y = clip.y - y;
  if (!grabber.Grab(RootWindow(display, screen), DefaultVisual(display, screen), DefaultDepth(display, screen), clip.x,
                    clip.y, clip.width, clip.height, out, out_x, out_y)) {
    FillBlack(out, out_x, out_y, clip.width, clip.height);
  }
}

Image CaptureScreenArea(Display* display, Grabber& grabber, int x, int y, int width, int height) {
  Image out;
  CaptureScreenArea(display, grabber, x, y, width, height, out);
  return out;
}

void CaptureWindowArea(Display* display, Grabber& grabber, const WindowSurface& surface, int x, int y, int width,
                       int height, Image& out) {
  Reshape(out, width, height);
  const Clip clip = ClipTo(x, y, width, height, surface.width, surface.height);
  if (!Whole(clip, x, y, width, height)) FillBlack(out);
  if (clip.Empty()) return;
  const int out_x = clip.x - x;
  const int out_y = clip.y - y;
  // Naming the pixmap has no reply: when the window is not redirected (or not viewable) the
  // name stays unused, the read of it fails and the window itself is read. The errors go
  // nowhere, as no trap is open.
  const Pixmap pixmap = XCompositeNameWindowPixmap(display, surface.window);
  bool done = false;
  if (pixmap != None) {
    // The pixmap holds the border too.
    done = grabber.Grab(pixmap, surface.visual, surface.depth, clip.x + surface.border, clip.y + surface.border,
                        clip.width, clip.height, out, out_x, out_y);
    XFreePixmap(display, pixmap);
  }
  if (!done) {
    done = grabber.Grab(surface.window, surface.visual, surface.depth, clip.x, clip.y, clip.width, clip.height, out,
                        out_x, out_y);
  }
  if (!done) FillBlack(out, out_x, out_y, clip.width, clip.height);
}

}  // namespace qs::x11
