#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>

#include "core/image.h"

namespace target {

// Keeps the scene in a server-side pixmap, which is also the window's background, so the server
// repaints exposed parts by itself and a redirected (Composite) window always holds the scene.
// The typed text is drawn along the bottom edge over it.
class Painter {
 public:
  // Needs a TrueColor default visual; Ok() is false (and *error says why) otherwise.
  Painter(Display* display, Window window, const qs::Image& scene);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  bool Ok() const { return pixmap_ != None; }
  const std::string& Error() const { return error_; }

  void Repaint();
  void SetText(const std::string& utf8);

 private:
  unsigned long PixelOf(std::uint32_t rgb) const;
  void DrawText();

  Display* display_;
  Window window_;
  int width_;
  int height_;
  Pixmap pixmap_ = None;
  GC gc_ = nullptr;
  XFontSet font_set_ = nullptr;
  XFontStruct* font_ = nullptr;
  unsigned long text_pixel_ = 0;
  unsigned long red_mask_ = 0, green_mask_ = 0, blue_mask_ = 0;
  std::string text_;
  std::string error_;
};

}  // namespace target
