#pragma once

// What the X11 benchmark runs against: a server (its own Xvfb unless $DISPLAY is set), a
// full-screen window with a known picture on it, and the peers the backend is measured
// beside: plain MIT-SHM reads into one reused segment, and xdotool.
#include "automation/x11/x11_xlib.h"
// (separate block so that include sorting keeps Xlib first)
#include <X11/extensions/XShm.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "automation/x11/x11_platform.h"
#include "core/image.h"

namespace qs::bench {

inline constexpr int kWidth = 1920;
inline constexpr int kHeight = 1080;
// Where the picture "probe.bmp" (32x32) is drawn on the window.
inline constexpr int kProbeX = 1800;
inline constexpr int kProbeY = 1000;

// A private Xvfb, started with -displayfd so that it picks a free display number.
class PrivateServer {
 public:
  PrivateServer();
  ~PrivateServer();
  PrivateServer(const PrivateServer&) = delete;
  PrivateServer& operator=(const PrivateServer&) = delete;
  const std::string& Name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// The bench's window: kWidth x kHeight at the top-left corner, the probe picture drawn on it
// and written as a BMP file into `folder`.
struct Stage {
  std::unique_ptr<PrivateServer> server;
  std::string display_name;
  std::shared_ptr<x11::X11Platform> platform;
  Display* display = nullptr;  // the bench's own connection, for the peers
  Window window = None;
  std::filesystem::path folder;

  Stage();
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;
};

// Made at first use; EndStage() closes it before the program's static objects go (the
// backend's own bookkeeping of held inputs and lent keycodes is among them).
Stage& TheStage();
void EndStage();
// Draws the probe picture on the stage's window again (after something painted over it).
void DrawProbe();

// XShmGetImage into one segment made once for a whole screen of 32-bit pixels: what a capture
// cannot do faster on this server.
class RawShm {
 public:
  explicit RawShm(Display* display);
  ~RawShm();
  RawShm(const RawShm&) = delete;
  RawShm& operator=(const RawShm&) = delete;

  bool Ready() const { return image_ != nullptr; }
  // Reads (0, 0, kWidth, kHeight) of `drawable` into the segment.
  bool Get(Drawable drawable);
  // Reads the rectangle (inside kWidth x kHeight) of `drawable` through the segment into
  // `out` (0x00RRGGBB, its buffer reused): what a capture of an area costs at least. Expects
  // 32-bit pixels, as the bench's server has.
  bool GetArea(Drawable drawable, int x, int y, int width, int height, Image& out);
  // The last read as an image (0x00RRGGBB), for the search the peers run.
  Image ToImage() const;

 private:
  Display* display_;
  XShmSegmentInfo segment_{};
  XImage* image_ = nullptr;
};

// Seconds of a steady-clock span, and the median of figures (0 for none): what the
// benchmarks beside the stage report.
double Seconds(std::chrono::steady_clock::duration span);
double Median(std::vector<double> values);

// Runs xdotool with `arguments` on the stage's display and waits for it; false when it could
// not run or failed.
bool RunXdotool(const std::vector<std::string>& arguments);

}  // namespace qs::bench
