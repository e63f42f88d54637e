#include "automation/search/picture_scan.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <climits>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "core/interruption.h"

namespace qs {

namespace {

// Work (pixels compared; a probe over 32 positions counts as 32) between two looks at whether
// the run wants to stop. It is counted at its most, so the looks come every few hundred
// microseconds at most, and a look costs a few nanoseconds.
constexpr std::uint64_t kWorkBetweenPolls = std::uint64_t{1} << 20;
// Fewer positions than this are scanned by the calling thread alone: starting a helper costs
// tens of microseconds.
constexpr std::int64_t kPositionsWorthSharing = std::int64_t{1} << 16;
// Rows of positions a thread claims at a time: small, so that threads past the first hit
// waste little, large enough that claiming is rare.
constexpr int kRowsPerBand = 4;
// How long a search runs on the calling thread alone before it shares the rest.
constexpr std::chrono::microseconds kAloneFor{1000};

// Starts helpers that run `work` (each calls it once), runs it on this thread too, then waits
// for the helpers while still looking at whether the run wants to stop (helpers have no
// interruption scope of their own; they watch `stop`).
void WithHelpers(const std::function<void(bool helper)>& work, std::atomic<bool>* stop) {
  const int helpers = SearchThreads() - 1;
  std::atomic<int> running{0};
  std::vector<std::jthread> threads;
  for (int i = 0; i < helpers; ++i) {
    try {
      running.fetch_add(1);
      threads.emplace_back([&] {
        work(true);
        running.fetch_sub(1);
      });
    } catch (const std::system_error&) {
      running.fetch_sub(1);  // no thread to be had: this one does more
      break;
    }
  }
  work(false);
  while (stop != nullptr && running.load() > 0) {
    if (InterruptionRequested()) stop->store(true);
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

}  // namespace

namespace {
std::atomic<int> thread_limit{0};
std::atomic<bool> share_every_search{false};
}  // namespace

int SearchThreads() {
  static const int cores = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
  const int limit = thread_limit.load(std::memory_order_relaxed);
  return limit > 0 ? std::min(limit, cores) : cores;
}

void LimitSearchThreads(int threads) { thread_limit.store(threads, std::memory_order_relaxed); }

void ShareEverySearch(bool share) { share_every_search.store(share, std::memory_order_relaxed); }

bool SharingEverySearch() { return share_every_search.load(std::memory_order_relaxed); }

void ShareAmongCores(int count, const std::function<void(int)>& task) {
  std::atomic<int> next{0};
  WithHelpers(
      [&](bool) {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) task(i);
      },
      nullptr);
}

template <class Visit, class Stopping>
PictureScan::Outcome PictureScan::Run(int x_low, int x_high, int y_low, int y_high, int row_begin, int row_end,
                                      Visit visit, Stopping stopping) const {
  if (x_low > x_high || y_low > y_high) return Outcome::kNotFound;
  const int blocks = (x_high - x_low) / 32 + 1;
  const std::uint32_t* pixels = image.pixels.data();
  const auto pixel_count = static_cast<std::ptrdiff_t>(image.pixels.size());
  // Upper bounds of the work of a block: every probe of each test over all 32 positions.
  const std::uint64_t grey_work = grey != nullptr ? 32u * static_cast<std::uint64_t>(grey_probe_count) : 0u;
  const std::uint64_t colour_work = 32u * static_cast<std::uint64_t>(probe_count);
  const std::uint64_t range_work = range_tiles != nullptr ? 32u * static_cast<std::uint64_t>(range_tile_count) : 0u;
  std::uint64_t work = 0;
  int misses[32];
  // Where every pixel must match, the first probe (the anchor) is tested along the whole row
  // at once, and the exact test starts at the second probe, only where the anchor matched.
  const bool by_anchor = allowed == 0;
  const int skipped = by_anchor ? 1 : 0;
  std::vector<std::uint32_t> anchor_words(by_anchor ? static_cast<std::size_t>(blocks) : 0u);
  for (int row = row_begin; row < row_end; ++row) {
    const int y = upwards ? y_high - row : y_low + row;
    const std::ptrdiff_t row_start = static_cast<std::ptrdiff_t>(y) * image.width;
    if (by_anchor) {
      search_kernels::NearMaskRow(pixels + row_start + x_low + offsets[0], x_high - x_low + 1, colours[0], tolerance,
                                  anchor_words.data());
      work += static_cast<std::uint64_t>(x_high - x_low + 1);
    }
    int plane_group = -1;  // the group of blocks whose prefilter answers are in plane_words
    std::uint32_t plane_words[4] = {0, 0, 0, 0};
    for (int b = 0; b < blocks; ++b) {
      const int block = leftwards ? blocks - 1 - b : b;
      const int x0 = x_low + 32 * block;
      const int count = std::min(32, x_high - x0 + 1);
      std::uint32_t survivors = count >= 32 ? 0xFFFFFFFFu : (1u << count) - 1;
      if (by_anchor) {
        survivors &= anchor_words[static_cast<std::size_t>(block)];
        if (survivors == 0) continue;
      }
      work += 32;
      const auto flat_survivors = [&](int x, int lanes) {
        return flat->FewerThan(x, y, lanes, picture_width, picture_height, flat_limit);
      };
      if (grey != nullptr) {
        // The prefilter runs on up to four neighbouring blocks at once (they share each probe's
        // ranges), the first time the scan reaches one of them, on what the flat bound left.
        const int group = block / 4;
        if (group != plane_group) {
          plane_group = group;
          const int first = 4 * group;
          const int in_group = std::min(4, blocks - first);
          bool any = false;
          for (int k = 0; k < in_group; ++k) {
            const int left = x_high - (x_low + 32 * (first + k)) + 1;
            plane_words[k] = left >= 32 ? 0xFFFFFFFFu : (1u << left) - 1;
            if (flat != nullptr) plane_words[k] &= flat_survivors(x_low + 32 * (first + k), std::min(32, left));
            any = any || plane_words[k] != 0;
          }
          const std::ptrdiff_t at = (y - region.y1) * grey_stride + (x_low + 32 * first - region.x1);
          if (any && range_tiles != nullptr) {
            range_bound::Survivors(range_lowest + at, range_highest + at, range_tiles, range_tile_count, allowed,
                                   plane_words, in_group);
            work += range_work * static_cast<std::uint64_t>(in_group);
            any = std::any_of(plane_words, plane_words + in_group, [](std::uint32_t w) { return w != 0; });
          }
          if (any) {
            search_kernels::GreySurvivors(grey + at, grey_probes, grey_probe_count, allowed, plane_words, in_group);
            work += grey_work * static_cast<std::uint64_t>(in_group);
          }
        }
        survivors &= plane_words[block % 4];
      } else if (flat != nullptr) {
        survivors &= flat_survivors(x0, count);
      }
      if (survivors != 0) {
        const std::uint32_t* origin = pixels + row_start + x0;
        // The last rows of the image cannot be read 32 positions at a time past their end.
        const bool readable = row_start + x0 + largest_offset + 32 <= pixel_count;
        survivors = (readable ? search_kernels::ColourSurvivors : search_kernels::ColourSurvivorsPlain)(
            origin, offsets + skipped, colours + skipped, probe_count - skipped, tolerance, allowed, survivors, misses);
        work += colour_work;
      }
      while (survivors != 0) {
        const int lane = leftwards ? 31 - std::countl_zero(survivors) : std::countr_zero(survivors);
        survivors &= ~(1u << lane);
        if (visit(x0 + lane, y, opaque - misses[lane])) return Outcome::kFound;
      }
      if (work >= kWorkBetweenPolls) {
        work = 0;
        if (stopping()) return Outcome::kInterrupted;
      }
    }
    if (work >= kWorkBetweenPolls) {  // rows whose blocks the anchor all ruled out
      work = 0;
      if (stopping()) return Outcome::kInterrupted;
    }
  }
  return Outcome::kNotFound;
}

PictureScan::Outcome PictureScan::First(int& x, int& y) const {
  const int rows = y_last - region.y1 + 1;
  const auto positions = static_cast<std::int64_t>(rows) * (x_last - region.x1 + 1);
  const auto first_hit = [&](int& hit_x, int& hit_y) {
    return [&](int px, int py, int) {
      hit_x = px;
      hit_y = py;
      return true;
    };
  };
  // Bands of rows in scan order. A search that ends within about a millisecond stays on this
  // thread (a helper costs tens of microseconds to start, and a busy machine may not run it at
  // once); a longer one shares the bands still to do.
  const int bands = (rows + kRowsPerBand - 1) / kRowsPerBand;
  const bool at_once = share_every_search.load(std::memory_order_relaxed);
  const bool may_share = SearchThreads() > 1 && (positions >= kPositionsWorthSharing || at_once);
  const auto alone_for = at_once ? std::chrono::microseconds(0) : kAloneFor;
  const auto started = std::chrono::steady_clock::now();
  int alone = 0;  // bands done on this thread
  while (alone < bands) {
    const Outcome outcome =
        Run(region.x1, x_last, region.y1, y_last, alone * kRowsPerBand, std::min(rows, (alone + 1) * kRowsPerBand),
            first_hit(x, y), [] { return InterruptionRequested(); });
    ++alone;
    if (outcome != Outcome::kNotFound) return outcome;
    if (may_share && std::chrono::steady_clock::now() - started >= alone_for) break;
  }
  if (alone == bands) return Outcome::kNotFound;
  // The rest are claimed in scan order and each is scanned in scan order up to its first hit.
  // Every band before the earliest band with a hit was claimed before it and is scanned to its
  // end, so the earliest hit of all is the single scan's first passing position.
  std::atomic<int> next{alone};
  std::atomic<int> found_band{INT_MAX};
  std::atomic<bool> stop{false};
  std::mutex mutex;
  const auto work = [&](bool helper) {
    const auto stopping = [&] {
      if (stop.load(std::memory_order_relaxed)) return true;
      if (!helper && InterruptionRequested()) stop.store(true);
      return stop.load(std::memory_order_relaxed);
    };
    for (int band = next.fetch_add(1); band < bands && band < found_band.load(); band = next.fetch_add(1)) {
      int hit_x = 0;
      int hit_y = 0;
      const Outcome outcome = Run(region.x1, x_last, region.y1, y_last, band * kRowsPerBand,
                                  std::min(rows, (band + 1) * kRowsPerBand), first_hit(hit_x, hit_y), stopping);
      if (outcome == Outcome::kInterrupted) return;
      if (outcome == Outcome::kFound) {
        std::lock_guard lock(mutex);
        if (band < found_band.load()) {
          found_band.store(band);
          x = hit_x;
          y = hit_y;
        }
        return;  // every band this thread could claim now comes later
      }
    }
  };
  WithHelpers(work, &stop);
  if (stop.load()) return Outcome::kInterrupted;
  return found_band.load() != INT_MAX ? Outcome::kFound : Outcome::kNotFound;
}

PictureScan::Outcome PictureScan::Best(int x_low, int x_high, int y_low, int y_high, int& x, int& y) const {
  int best = -1;
  return Run(
      x_low, x_high, y_low, y_high, 0, y_high - y_low + 1,
      [&](int px, int py, int matches) {
        if (matches > best) {
          best = matches;
          x = px;
          y = py;
        }
        return matches == opaque;  // nothing can beat a full match
      },
      [] { return InterruptionRequested(); });
}

}  // namespace qs
