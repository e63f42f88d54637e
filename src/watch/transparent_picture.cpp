/*
 * Builds the background board and copies onto it the capture's pixels that are close to the
 * clicked colour. Board leaves the margin that Draw relies on when it shifts each pixel by one,
 * and Draw asks Matches about one pixel at a time, checking for a stop before each.
 */
#include "watch/transparent_picture.h"

#include <algorithm>
#include <cmath>

namespace qs::transparent {

bool Matches(std::uint32_t pixel, std::uint32_t clicked, double similarity) {
  for (int shift : {16, 8, 0}) {
    const auto a = static_cast<double>((pixel >> shift) & 0xFF);
    const auto b = static_cast<double>((clicked >> shift) & 0xFF);
    if (a == 0 && b == 0) continue;
    // With 0x64 against 0x80 the ratio is 100 / 128 = 0.78, which fails at 0.8 and passes at 0.75.
    if (std::min(a, b) / std::max(a, b) < similarity - 0.0000001) return false;
  }
  return true;
}

std::string ProgressText(long long done, long long total) {
  const double share = total > 0 ? static_cast<double>(done) / static_cast<double>(total) * 100 : 100;
  return "已完成:" + std::to_string(static_cast<long long>(std::floor(share))) + "%";
}

Image Board(const std::optional<Image>& previous, int width, int height, std::uint32_t background, bool keep) {
  Image board(std::min(width, kLimit) + 3, std::min(height, kLimit) + 3, background);
  // The old background is copied along with the kept pixels, so a newly chosen background shows
  // only outside the overlap.
  if (keep && previous) {
    for (int y = 0; y < std::min(board.height, previous->height); ++y) {
      for (int x = 0; x < std::min(board.width, previous->width); ++x) board.At(x, y) = previous->At(x, y);
    }
  }
  return board;
}

bool Draw(const Job& job, Image& board, std::stop_token stop) {
  // Counts the whole shown size, not just the part examined: at 300 x 200 the loop ends at 22500
  // of 60000, 37%, and the last call below reports 100%.
  const long long total = static_cast<long long>(job.width) * job.height;
  // The board's height less 1 keeps the write at y + 1 inside it.
  const int rows = std::min({job.height, kLimit, job.capture.height, board.height - 1});
  const int columns = std::min({job.width, kLimit, job.capture.width, board.width - 1});
  long long done = 0;
  std::string shown;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      if (stop.stop_requested()) return false;
      ++done;
      std::string text = ProgressText(done, total);
      if (text != shown) {
        shown = std::move(text);
        if (job.progress) job.progress(shown);
      }
      const std::uint32_t pixel = job.capture.At(x, y);
      if (Matches(pixel, job.clicked, job.similarity())) board.At(x + 1, y + 1) = pixel;
    }
    if (job.row_done) job.row_done();
  }
  if (job.progress) job.progress("已完成:100%");
  return true;
}

}  // namespace qs::transparent
