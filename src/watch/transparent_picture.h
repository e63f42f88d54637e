#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>

#include "core/image.h"

namespace qs {

// A transparent picture keeps, on a uniform background, only the pixels of the capture whose
// colour is near a clicked one. The background lies all around the kept pixels, so the four
// corners share its colour and a picture search ignores it.
namespace transparent {

inline constexpr int kLimit = 150;  // rows and columns examined at most
inline constexpr std::uint32_t kGreen = 0x008000;
inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kBlue = 0x0000FF;

// Each channel of `pixel` and `clicked` (0xRRGGBB): the smaller over the larger is at least
// `similarity` (less 1e-7 for rounding); a channel that is 0 in both always matches.
bool Matches(std::uint32_t pixel, std::uint32_t clicked, double similarity);

// "已完成:" and the whole percentage of `done` out of `total`, rounded down, and "%".
std::string ProgressText(long long done, long long total);

// The board a new colour is drawn on, for a capture shown at `width` x `height`: a margin of 1
// pixel on the top and left and 2 on the right and bottom, up to kLimit + 3 a side. `keep`
// (several colours laid over each other) keeps what `previous` shows, else the board starts
// as background only.
Image Board(const std::optional<Image>& previous, int width, int height, std::uint32_t background, bool keep);

// Copies onto `board` at (x + 1, y + 1) each pixel (x, y) of the shown part of `capture` that
// matches `clicked`, row by row, at most kLimit rows and columns. `similarity` is read for each
// pixel, so a change takes effect at once; `progress` gets the text after each pixel when it
// changed, `row_done` is called after each row. Returns false when `stop` ended it early; what
// was drawn stays.
struct Job {
  const Image& capture;
  int width;
  int height;
  std::uint32_t clicked;
  std::function<double()> similarity;
  std::function<void(const std::string&)> progress;
  std::function<void()> row_done;
};
bool Draw(const Job& job, Image& board, std::stop_token stop);

}  // namespace transparent
}  // namespace qs
