/*
 * Builds a summed-area table of the pixels equal to one colour and compares rectangle counts with
 * a limit from four corners each. Prepare writes each row's running count, on several threads when
 * the region is large, and then adds the rows downwards. FewerThan reads that table for up to 32
 * neighbouring positions, so Prepare has to come first: it sets the stride and the origin. Adding
 * rows and comparing counts use AVX2 where search_kernels reports it, plain loops otherwise.
 */
#include "automation/search/flat_counts.h"

#include <algorithm>

#include "automation/search/picture_scan.h"
#include "automation/search/search_kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QS_HAVE_AVX2_KERNELS 1
#endif

namespace qs {

namespace {

// Regions with fewer pixels than this count their rows on this thread alone.
constexpr std::int64_t kPixelsWorthSharing = std::int64_t{1} << 18;
constexpr int kRowsPerTask = 64;

std::uint32_t FewerThanPlain(const std::uint16_t* top, const std::uint16_t* bottom, int width, int count, int limit) {
  std::uint32_t bits = 0;
  for (int i = 0; i < count; ++i) {
    // The corners may have wrapped, but their difference modulo 65536 is still the count: 4 -
    // 65530 - 65535 + 65527 is -65534, which the cast turns into 2.
    const auto inside =
        static_cast<std::uint16_t>(bottom[i + width] - bottom[i] - top[i + width] + top[i]);  // wraps back
    if (inside < limit) bits |= 1u << i;
  }
  return bits;
}

void AddRowPlain(const std::uint16_t* above, std::uint16_t* sums, int count) {
  for (int x = 0; x < count; ++x) sums[x] = static_cast<std::uint16_t>(sums[x] + above[x]);
}

#ifdef QS_HAVE_AVX2_KERNELS
__attribute__((target("avx2"))) void AddRowAvx2(const std::uint16_t* above, std::uint16_t* sums, int count) {
  int x = 0;
  for (; x + 16 <= count; x += 16) {
    const __m256i sum = _mm256_add_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(sums + x)),
                                         _mm256_loadu_si256(reinterpret_cast<const __m256i*>(above + x)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + x), sum);
  }
  // The tail goes one by one, so nothing past count is touched: of 20 sums, 16 are added above and
  // 4 here.
  AddRowPlain(above + x, sums + x, count - x);
}
#endif

// sums[x] += above[x], x < count, wrapping.
void AddRow(const std::uint16_t* above, std::uint16_t* sums, int count) {
#ifdef QS_HAVE_AVX2_KERNELS
  if (search_kernels::UsingAvx2()) return AddRowAvx2(above, sums, count);
#endif
  AddRowPlain(above, sums, count);
}

#ifdef QS_HAVE_AVX2_KERNELS
__attribute__((target("avx2"))) __m256i Load16(const std::uint16_t* at) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

__attribute__((target("avx2"))) std::uint32_t FewerThanAvx2(const std::uint16_t* top, const std::uint16_t* bottom,
                                                            int width, int count, int limit) {
  const __m256i most = _mm256_set1_epi16(static_cast<short>(limit - 1));
  __m256i below[2];
  for (int half = 0; half < 2; ++half) {
    const int i = 16 * half;
    const __m256i inside = _mm256_add_epi16(
        _mm256_sub_epi16(_mm256_sub_epi16(Load16(bottom + i + width), Load16(bottom + i)), Load16(top + i + width)),
        Load16(top + i));
    // AVX2 has no unsigned 16-bit less-than, so a lane passes when the minimum with limit - 1
    // leaves it unchanged. With limit 10, a count of 9 stays 9 and passes; 10 becomes 9 and fails.
    below[half] = _mm256_cmpeq_epi16(_mm256_min_epu16(inside, most), inside);
  }
  // Packing interleaves the 128-bit halves; the permutation puts the 32 lanes back in order.
  const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packs_epi16(below[0], below[1]), 0xD8);
  const auto bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(bytes));
  // A shift by 32 would be undefined, hence the separate case. A count of 5 keeps the lowest five
  // bits.
  return count >= 32 ? bits : bits & ((1u << count) - 1);
}
#endif

}  // namespace

// A table for the same region and colour is kept without looking at the image, so after the pixels
// change Forget has to be called first.
void FlatCounts::Prepare(const Image& image, const SearchRect& region, std::uint32_t colour) {
  if (PreparedFor(region, colour)) return;
  const int width = region.x2 - region.x1 + 1;
  const int height = region.y2 - region.y1 + 1;
  stride_ = width + 1 + 32;  // 32 positions are read at once, up to 31 past the last one
  sums_.resize(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height + 1));
  std::fill_n(sums_.begin(), stride_, std::uint16_t{0});
  // First each row's own running count (rows apart, so large regions share them among the
  // cores), then the rows added up from the top.
  const auto rows = [&](int task) {
    for (int row = task * kRowsPerTask; row < std::min(height, (task + 1) * kRowsPerTask); ++row) {
      const std::uint32_t* pixels =
          &image.pixels[static_cast<std::size_t>(region.y1 + row) * static_cast<std::size_t>(image.width) +
                        static_cast<std::size_t>(region.x1)];
      // Table row 0 and column 0 stay zero, so rectangles touching the region's top or left edge
      // need no special case. Image row `row` therefore goes to table row `row + 1`.
      std::uint16_t* sums = &sums_[static_cast<std::size_t>((row + 1) * stride_)];
      std::uint16_t run = 0;
      sums[0] = 0;
      for (int x = 0; x < width; ++x) {
        run = static_cast<std::uint16_t>(run + (pixels[x] == colour ? 1 : 0));
        sums[x + 1] = run;
      }
      // resize keeps old values when the table is reused, so the padding is cleared each time.
      std::fill(sums + width + 1, sums + stride_, std::uint16_t{0});
    }
  };
  const int tasks = (height + kRowsPerTask - 1) / kRowsPerTask;
  if (static_cast<std::int64_t>(width) * height >= kPixelsWorthSharing && tasks > 1) {
    ShareAmongCores(tasks, rows);
  } else {
    for (int task = 0; task < tasks; ++task) rows(task);
  }
  // This pass runs in order because each row needs the finished one above it. Table row 1 is
  // already final, so the first addition goes into row 2.
  for (int row = 1; row < height; ++row) {
    AddRow(&sums_[static_cast<std::size_t>(row * stride_)], &sums_[static_cast<std::size_t>((row + 1) * stride_)],
           width + 1);
  }
  region_ = region;
  colour_ = colour;
  ready_ = true;
}

// Takes image coordinates. The top corners come from the table row that sums everything above y,
// the bottom ones from `height` rows further down.
std::uint32_t FlatCounts::FewerThan(int x, int y, int count, int width, int height, int limit) const {
  const std::uint16_t* top = &sums_[static_cast<std::size_t>((y - region_.y1) * stride_ + (x - region_.x1))];
  const std::uint16_t* bottom = top + static_cast<std::ptrdiff_t>(height) * stride_;
#ifdef QS_HAVE_AVX2_KERNELS
  if (search_kernels::UsingAvx2()) return FewerThanAvx2(top, bottom, width, count, limit);
#endif
  return FewerThanPlain(top, bottom, width, count, limit);
}

}  // namespace qs
