/*
 * Draws the scene into a server-side pixmap once, then serves repaints from it and lays the typed
 * text on top. The constructor converts the scene to the visual's pixel format, uploads it and
 * picks a text colour and font. Repaint copies the whole pixmap and SetText only the bottom strip,
 * and both end in DrawText. The pixmap itself is never given text, so copying from it erases old
 * text.
 */
#include "painter.h"

#include <X11/Xutil.h>

#include <bit>
#include <cstdlib>

namespace target {
namespace {

constexpr int kTextBand = 18;  // height of the strip along the bottom edge where typed text shows

// Fits an 8-bit channel into the mask's bits. With mask 0xF800 the shift is 11 and the width 5, so
// 0xFF becomes 31 and then 0xF800; a 10-bit mask shifts left by two instead.
unsigned long Scale(std::uint32_t channel, unsigned long mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  const unsigned long value =
      bits >= 8 ? static_cast<unsigned long>(channel) << (bits - 8) : static_cast<unsigned long>(channel) >> (8 - bits);
  return (value << shift) & mask;
}

// Xutf8DrawString shows whatever the server's fonts cover; a fontset with missing charsets is still usable.
XFontSet OpenFontSet(Display* display) {
  char** missing = nullptr;
  int missing_count = 0;
  char* fallback = nullptr;
  XFontSet set = XCreateFontSet(display, "-*-*-medium-r-normal--*-120-*-*-*-*-*-*,-*-*-*-*-*--*-*-*-*-*-*-*-*,*",
                                &missing, &missing_count, &fallback);
  // Only the list of missing charsets is the caller's to free; the fallback string belongs to the
  // font set.
  if (missing != nullptr) XFreeStringList(missing);
  return set;
}

}  // namespace

Painter::Painter(Display* display, Window window, const qs::Image& scene)
    : display_(display), window_(window), width_(scene.width), height_(scene.height) {
  const int screen = DefaultScreen(display);
  Visual* visual = DefaultVisual(display, screen);
  // Pixels are composed from the channel masks, which describe colours directly only for a
  // TrueColor visual.
  if (visual->c_class != TrueColor) {
    error_ = "the default visual is not TrueColor";
    return;
  }
  // PixelOf reads these masks, so they must be set before the first pixel is converted.
  red_mask_ = visual->red_mask;
  green_mask_ = visual->green_mask;
  blue_mask_ = visual->blue_mask;
  const auto depth = static_cast<unsigned>(DefaultDepth(display, screen));
  XImage* image = XCreateImage(display, visual, depth, ZPixmap, 0, nullptr, static_cast<unsigned>(width_),
                               static_cast<unsigned>(height_), 32, 0);
  if (image == nullptr) {
    error_ = "cannot make an image of the scene";
    return;
  }
  // XDestroyImage frees the data with free(), so it comes from malloc.
  image->data = static_cast<char*>(
      std::malloc(static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height_)));
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) XPutPixel(image, x, y, PixelOf(scene.At(x, y)));
  }
  pixmap_ = XCreatePixmap(display, window, static_cast<unsigned>(width_), static_cast<unsigned>(height_), depth);
  gc_ = XCreateGC(display, pixmap_, 0, nullptr);
  XPutImage(display, pixmap_, gc_, image, 0, 0, 0, 0, static_cast<unsigned>(width_), static_cast<unsigned>(height_));
  XDestroyImage(image);
  // As the window's background, the pixmap lets the server fill newly exposed areas with the scene
  // by itself.
  XSetWindowBackgroundPixmap(display, window, pixmap_);

  // Text in black or white, whichever stands out against the fill at the bottom-left corner.
  const std::uint32_t under = scene.At(0, height_ - 1);
  // The weights 3, 6 and 1 add up to 10, which is why the threshold is 128 * 10. White gives 2550
  // and gets black text; pure blue gives 255 and gets white.
  const std::uint32_t luma = ((under >> 16) & 0xFF) * 3 + ((under >> 8) & 0xFF) * 6 + (under & 0xFF);
  text_pixel_ = luma > 128 * 10 ? PixelOf(0x000000) : PixelOf(0xFFFFFF);
  font_set_ = OpenFontSet(display);
  // The core font is loaded only when no font set could be made, and DrawText makes the same
  // choice.
  if (font_set_ == nullptr) {
    font_ = XLoadQueryFont(display, "fixed");
    if (font_ != nullptr) XSetFont(display, gc_, font_->fid);
  }
}

// The constructor can return early, so each resource is checked before it is released.
Painter::~Painter() {
  if (font_set_ != nullptr) XFreeFontSet(display_, font_set_);
  if (font_ != nullptr) XFreeFont(display_, font_);
  if (gc_ != nullptr) XFreeGC(display_, gc_);
  if (pixmap_ != None) XFreePixmap(display_, pixmap_);
}

unsigned long Painter::PixelOf(std::uint32_t rgb) const {
  return Scale((rgb >> 16) & 0xFF, red_mask_) | Scale((rgb >> 8) & 0xFF, green_mask_) | Scale(rgb & 0xFF, blue_mask_);
}

void Painter::Repaint() {
  XCopyArea(display_, pixmap_, window_, gc_, 0, 0, static_cast<unsigned>(width_), static_cast<unsigned>(height_), 0, 0);
  DrawText();
}

void Painter::SetText(const std::string& utf8) {
  text_ = utf8;
  // For a height of 300 the strip starts at 282; a window no taller than the strip is restored
  // whole.
  const int top = height_ > kTextBand ? height_ - kTextBand : 0;
  XCopyArea(display_, pixmap_, window_, gc_, 0, top, static_cast<unsigned>(width_),
            static_cast<unsigned>(height_ - top), 0, top);
  DrawText();
}

void Painter::DrawText() {
  if (text_.empty()) return;
  XSetForeground(display_, gc_, text_pixel_);
  const int baseline = height_ - 5;
  if (font_set_ != nullptr) {
    Xutf8DrawString(display_, window_, font_set_, gc_, 4, baseline, text_.data(), static_cast<int>(text_.size()));
    return;
  }
  // Core fonts know no UTF-8: anything past ASCII shows as '?', one per character.
  std::string ascii;
  for (const char c : text_) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      ascii += c;
    } else if ((byte & 0xC0) != 0x80) {
      ascii += '?';
    }
  }
  XDrawString(display_, window_, gc_, 4, baseline, ascii.data(), static_cast<int>(ascii.size()));
}

}  // namespace target
