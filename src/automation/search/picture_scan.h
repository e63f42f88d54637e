#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "automation/search/flat_counts.h"
#include "automation/search/range_bound.h"
#include "automation/search/search_kernels.h"
#include "automation/search/search_types.h"
#include "core/image.h"

namespace qs {

// One picture's search over one clipped region: which positions pass and how well. Every
// position is tested exactly: by the colour probes (each an offset from the position and a
// colour it must be near), after the grey prefilter where there is one.
struct PictureScan {
  enum class Outcome { kFound, kNotFound, kInterrupted };

  const Image& image;
  SearchRect region;  // clipped to the image
  int x_last = 0;     // the last position in each direction
  int y_last = 0;
  std::uint32_t tolerance = 0;
  int allowed = 0;       // misses a passing position may have
  int opaque = 0;        // pixels that count
  bool upwards = false;  // scan direction
  bool leftwards = false;
  int picture_width = 0;
  int picture_height = 0;

  // The exact test, every opaque pixel once, in the order tried.
  const std::ptrdiff_t* offsets = nullptr;  // in the image from a position
  const std::uint32_t* colours = nullptr;
  int probe_count = 0;
  std::ptrdiff_t largest_offset = 0;

  // The flat-colour bound, when `flat` is set: positions whose picture-sized window holds
  // `flat_limit` or more pixels of the region's commonest colour cannot pass.
  const FlatCounts* flat = nullptr;
  int flat_limit = 0;

  // The grey prefilter, when `grey` is set: the region's grey plane and its probes.
  const std::uint8_t* grey = nullptr;
  std::ptrdiff_t grey_stride = 0;
  const search_kernels::GreyProbe* grey_probes = nullptr;
  int grey_probe_count = 0;

  // The range bound, when `range_tiles` is set (with the grey prefilter only): the quarters
  // of each box's lowest and highest level, laid out as the grey plane, and the picture's tiles.
  const std::uint8_t* range_lowest = nullptr;
  const std::uint8_t* range_highest = nullptr;
  const range_bound::Tile* range_tiles = nullptr;
  int range_tile_count = 0;

  // The first passing position in scan order. Large regions are shared among the cores by
  // bands of rows; the answer is the one a single scan would give.
  Outcome First(int& x, int& y) const;
  // Among the passing positions of the rectangle, the one with most matching pixels, ties to
  // the earlier in scan order; a full match ends the search. x and y are left alone when none
  // passes.
  Outcome Best(int x_low, int x_high, int y_low, int y_high, int& x, int& y) const;

 private:
  template <class Visit, class Stopping>
  Outcome Run(int x_low, int x_high, int y_low, int y_high, int row_begin, int row_end, Visit visit,
              Stopping stopping) const;
};

// Threads a large search uses: every core, at most 8, or fewer when limited.
int SearchThreads();
// For benchmarks and tests: at most this many threads (0: no limit).
void LimitSearchThreads(int threads);
// For tests: share every search of more than one band of rows among the cores at once, however
// small, and so the making of its planes, so that small cases exercise the shared work.
void ShareEverySearch(bool share);
bool SharingEverySearch();

// Runs task(0) ... task(count - 1), each once, on this thread and on helper threads (one per
// further core); returns when all have ended.
void ShareAmongCores(int count, const std::function<void(int)>& task);

}  // namespace qs
