/*
 * Rules out picture positions that must miss too many pixels, using per-box lowest and highest
 * levels in place of the pixels themselves. BoxRanges turns a one-byte plane into two planes of
 * quarter levels, MakeTiles turns the picture's pixels into look-up tables by those quarters, and
 * Survivors adds up the look-ups and clears positions over the allowance. Planes and tile offsets
 * must use the same stride, and the planes must be filled before Survivors reads them. The AVX-512
 * and plain paths share layouts and results.
 */
#include "automation/search/range_bound.h"

#include <algorithm>
#include <vector>

#include "automation/search/search_kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QS_HAVE_AVX512_KERNELS 1
#endif

namespace qs::range_bound {

namespace {

bool CpuHasWideBytes() {
#ifdef QS_HAVE_AVX512_KERNELS
  static const bool has = __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0 &&
                          __builtin_cpu_supports("avx512vbmi") != 0;
  return has;
#else
  return false;
#endif
}

// The levels across the boxes of the last kBox rows, row y in slot y % kBox, low then high.
struct Ring {
  // The stride is the width rounded up to whole 64-byte vectors, so that the wide version can
  // store and reload full vectors without masks: 100 boxes give 128, and eight slots of a low and
  // a high row take 2048 bytes.
  explicit Ring(int boxes_across)
      : stride(static_cast<std::ptrdiff_t>(boxes_across + 63) / 64 * 64),
        bytes(static_cast<std::size_t>(2 * kBox * stride)) {}
  std::uint8_t* Low(int y) { return bytes.data() + static_cast<std::ptrdiff_t>(2 * (y % kBox)) * stride; }
  std::uint8_t* High(int y) { return Low(y) + stride; }
  // Declared before `bytes` because members are initialised in this order and the buffer's size is
  // computed from it.
  std::ptrdiff_t stride;
  std::vector<std::uint8_t> bytes;
};

void BoxRangesPlain(const std::uint8_t* plane, std::ptrdiff_t stride, int boxes_across, int top_begin, int top_end,
                    std::uint8_t* lowest, std::uint8_t* highest) {
  Ring ring(boxes_across);
  // Runs kBox - 1 rows past the last top, since a box reaches that far down; the first kBox - 1
  // rows only fill the ring.
  for (int y = top_begin; y < top_end + kBox - 1; ++y) {
    const std::uint8_t* row = plane + y * stride;
    for (int x = 0; x < boxes_across; ++x) {
      std::uint8_t low = row[x];
      std::uint8_t high = row[x];
      for (int k = 1; k < kBox; ++k) {
        low = std::min(low, row[x + k]);
        high = std::max(high, row[x + k]);
      }
      ring.Low(y)[x] = low;
      ring.High(y)[x] = high;
    }
    // With row y in, the ring holds rows top to y, the whole height of the box. They lie in
    // rotated slots, which does not matter to a minimum or a maximum.
    const int top = y - kBox + 1;
    if (top < top_begin) continue;
    for (int x = 0; x < boxes_across; ++x) {
      std::uint8_t low = 255;
      std::uint8_t high = 0;
      for (int k = 0; k < kBox; ++k) {
        low = std::min(low, ring.Low(k)[x]);
        high = std::max(high, ring.High(k)[x]);
      }
      lowest[top * stride + x] = static_cast<std::uint8_t>(low >> 2);
      highest[top * stride + x] = static_cast<std::uint8_t>(high >> 2);
    }
  }
}

#ifdef QS_HAVE_AVX512_KERNELS

// Lets these functions use AVX-512 while the rest of the file does not, so they may be called only
// after Available() has said yes.
#define QS_WIDE_BYTES __attribute__((target("avx512f,avx512bw,avx512vbmi")))

QS_WIDE_BYTES void BoxRangesWide(const std::uint8_t* plane, std::ptrdiff_t stride, int boxes_across, int top_begin,
                                 int top_end, std::uint8_t* lowest, std::uint8_t* highest) {
  // As the plain version, 64 columns at a time, the last ones masked; rows in order, so that
  // the plane is read from start to end.
  const __m512i low_bits = _mm512_set1_epi8(0x3F);
  Ring ring(boxes_across);
  for (int y = top_begin; y < top_end + kBox - 1; ++y) {
    const std::uint8_t* row = plane + y * stride;
    for (int x = 0; x < boxes_across; x += 64) {
      // With fewer than 64 columns left, only the low bits are set: 100 boxes leave 36 at x = 64.
      // A full vector takes the other branch, because shifting a 64-bit value by 64 is undefined.
      const __mmask64 columns = boxes_across - x >= 64 ? ~__mmask64{0} : (__mmask64{1} << (boxes_across - x)) - 1;
      __m512i low = _mm512_maskz_loadu_epi8(columns, row + x);
      __m512i high = low;
      for (int k = 1; k < kBox; ++k) {
        const __m512i next = _mm512_maskz_loadu_epi8(columns, row + x + k);
        low = _mm512_min_epu8(low, next);
        high = _mm512_max_epu8(high, next);
      }
      _mm512_storeu_si512(ring.Low(y) + x, low);
      _mm512_storeu_si512(ring.High(y) + x, high);
    }
    const int top = y - kBox + 1;
    if (top < top_begin) continue;
    for (int x = 0; x < boxes_across; x += 64) {
      const __mmask64 columns = boxes_across - x >= 64 ? ~__mmask64{0} : (__mmask64{1} << (boxes_across - x)) - 1;
      __m512i low = _mm512_loadu_si512(ring.Low(0) + x);
      __m512i high = _mm512_loadu_si512(ring.High(0) + x);
      for (int k = 1; k < kBox; ++k) {
        low = _mm512_min_epu8(low, _mm512_loadu_si512(ring.Low(k) + x));
        high = _mm512_max_epu8(high, _mm512_loadu_si512(ring.High(k) + x));
      }
      // No byte shift: shift words and drop the bits that came over from the next byte.
      _mm512_mask_storeu_epi8(lowest + top * stride + x, columns,
                              _mm512_and_si512(_mm512_srli_epi16(low, 2), low_bits));
      _mm512_mask_storeu_epi8(highest + top * stride + x, columns,
                              _mm512_and_si512(_mm512_srli_epi16(high, 2), low_bits));
    }
  }
}

// The sure misses of one tile at 64 positions (those of `readable`; the others count 0).
QS_WIDE_BYTES inline __m512i TileSum(const Tile& tile, const std::uint8_t* lowest, const std::uint8_t* highest,
                                     __mmask64 readable) {
  // Positions outside `readable` are not loaded, as they may lie past the planes. Their lanes
  // start out clear in the caller, so what the tables yield for them changes nothing.
  const __m512i low = _mm512_maskz_loadu_epi8(readable, lowest + tile.offset);
  const __m512i high = _mm512_maskz_loadu_epi8(readable, highest + tile.offset);
  // The masked forms: the plain ones start from an undefined vector that GCC 12 warns about.
  const __mmask64 all = ~__mmask64{0};
  // The permute takes the low six bits of each byte as an index into the 64-entry table, so one
  // instruction looks up 64 positions. A pixel cannot be counted in both tables, as its range
  // cannot lie both below the box's lowest level and above its highest, so a tile adds at most 64.
  return _mm512_add_epi8(_mm512_maskz_permutexvar_epi8(all, low, _mm512_loadu_si512(tile.below)),
                         _mm512_maskz_permutexvar_epi8(all, high, _mm512_loadu_si512(tile.above)));
}

// V vectors of 64 positions share each tile's tables. Sure misses are summed in bytes; below
// 255 allowed misses, in saturating bytes throughout, else three tiles at a time (at most
// 3 * 64) before they move into saturating words.
template <std::size_t V>
QS_WIDE_BYTES void SurvivorsWide(const std::uint8_t* lowest, const std::uint8_t* highest, const Tile* tiles,
                                 int tile_count, int max_mismatches, std::uint32_t* lanes, int blocks) {
  __mmask64 readable[V];
  std::uint64_t alive[V];
  bool any = false;
  for (std::size_t v = 0; v < V; ++v) {
    // An odd number of blocks leaves the last vector half used: with 3 blocks, v = 1 has only
    // block 2, so its upper 32 positions are neither loaded nor alive.
    const bool both = blocks - 2 * static_cast<int>(v) >= 2;
    readable[v] = both ? ~std::uint64_t{0} : std::uint64_t{0xFFFFFFFFu};
    alive[v] = lanes[2 * v] | (both ? std::uint64_t{lanes[2 * v + 1]} << 32 : 0u);
    any = any || alive[v] != 0;
  }
  if (!any) return;
  if (max_mismatches < 255) {
    // A saturated total stays at 255, which is above every allowance on this path, so a position
    // with more misses is still rejected.
    const __m512i allowed = _mm512_set1_epi8(static_cast<char>(max_mismatches));
    __m512i totals[V];
    for (std::size_t v = 0; v < V; ++v) totals[v] = _mm512_setzero_si512();
    for (int t = 0; t < tile_count; ++t) {
      for (std::size_t v = 0; v < V; ++v)
        totals[v] = _mm512_adds_epu8(totals[v], TileSum(tiles[t], lowest + 64 * v, highest + 64 * v, readable[v]));
      if ((t & 3) != 3 && t + 1 != tile_count) continue;
      any = false;
      for (std::size_t v = 0; v < V; ++v) {
        alive[v] &= _mm512_cmple_epu8_mask(totals[v], allowed);
        any = any || alive[v] != 0;
      }
      if (!any) break;
    }
  } else {
    const __m512i allowed = _mm512_set1_epi16(static_cast<short>(max_mismatches));
    const __m512i zero = _mm512_setzero_si512();
    __m512i low_words[V];
    __m512i high_words[V];
    for (std::size_t v = 0; v < V; ++v) low_words[v] = high_words[v] = zero;
    // Three full tiles come to 192 at most and fit a byte, while four could reach 256 and wrap to
    // 0.
    for (int t = 0; t < tile_count; t += 3) {
      const int end = std::min(tile_count, t + 3);
      any = false;
      for (std::size_t v = 0; v < V; ++v) {
        __m512i sum = TileSum(tiles[t], lowest + 64 * v, highest + 64 * v, readable[v]);
        for (int k = t + 1; k < end; ++k)
          sum = _mm512_add_epi8(sum, TileSum(tiles[k], lowest + 64 * v, highest + 64 * v, readable[v]));
        low_words[v] = _mm512_adds_epu16(low_words[v], _mm512_unpacklo_epi8(sum, zero));
        high_words[v] = _mm512_adds_epu16(high_words[v], _mm512_unpackhi_epi8(sum, zero));
        // Packing the answers undoes the unpacking's order.
        const __m512i within = _mm512_packs_epi16(_mm512_movm_epi16(_mm512_cmple_epu16_mask(low_words[v], allowed)),
                                                  _mm512_movm_epi16(_mm512_cmple_epu16_mask(high_words[v], allowed)));
        alive[v] &= _mm512_movepi8_mask(within);
        any = any || alive[v] != 0;
      }
      if (!any) break;
    }
  }
  for (std::size_t v = 0; v < V; ++v) {
    lanes[2 * v] = static_cast<std::uint32_t>(alive[v]);
    // The slot of an absent block is left untouched; with 3 blocks the caller's array may end at
    // lanes[2].
    if (blocks - 2 * static_cast<int>(v) >= 2) lanes[2 * v + 1] = static_cast<std::uint32_t>(alive[v] >> 32);
  }
}

#endif

}  // namespace

void MakeTiles(const std::vector<PixelRange>& pixels, int width, int height, std::ptrdiff_t stride,
               std::vector<Tile>& tiles) {
  const int across = width / kBox;
  const int down = height / kBox;
  // Partial tiles at the right and bottom are dropped: a width of 20 gives 2 tiles across, and
  // pixels with x from 16 to 19 are skipped below.
  tiles.assign(static_cast<std::size_t>(across * down), Tile{});
  std::vector<int> pixels_in(tiles.size(), 0);
  for (const PixelRange& pixel : pixels) {
    const int tx = pixel.x / kBox;
    const int ty = pixel.y / kBox;
    if (tx >= across || ty >= down) continue;
    const auto index = static_cast<std::size_t>(ty * across + tx);
    Tile& tile = tiles[index];
    ++pixels_in[index];
    // Quarter q means the box's lowest level is at least 4q: a pixel whose highest near level
    // is under that misses. Its highest level is at most 4q + 3: a pixel whose lowest near
    // level is over that misses.
    for (int q = 0; q < 64; ++q) {
      // Near levels 100 to 110 add to `below` from q = 28 (lowest at least 112) and to `above` up
      // to q = 24 (highest at most 99); for 25 to 27 neither proves a miss.
      if (pixel.high < 4 * q) ++tile.below[q];
      if (pixel.low > 4 * q + 3) ++tile.above[q];
    }
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    if (pixels_in[i] == 0) continue;
    // Compacts in place: `kept` never passes i, so no tile is overwritten before it is read. The
    // offset comes from the place in the full grid: with 3 across, i = 5 is row 1, column 2, at 8
    // * stride + 16.
    tiles[kept] = tiles[i];
    tiles[kept].offset = static_cast<std::ptrdiff_t>(i / static_cast<std::size_t>(across)) * kBox * stride +
                         static_cast<std::ptrdiff_t>(i % static_cast<std::size_t>(across)) * kBox;
    ++kept;
  }
  tiles.resize(kept);
}

bool Available() { return search_kernels::UsingAvx2() && CpuHasWideBytes(); }

void BoxRanges(const std::uint8_t* plane, std::ptrdiff_t stride, int boxes_across, int top_begin, int top_end,
               std::uint8_t* lowest, std::uint8_t* highest) {
  if (boxes_across <= 0 || top_begin >= top_end) return;
#ifdef QS_HAVE_AVX512_KERNELS
  if (Available()) {
    BoxRangesWide(plane, stride, boxes_across, top_begin, top_end, lowest, highest);
    return;
  }
#endif
  BoxRangesPlain(plane, stride, boxes_across, top_begin, top_end, lowest, highest);
}

void SurvivorsPlain(const std::uint8_t* lowest, const std::uint8_t* highest, const Tile* tiles, int tile_count,
                    int max_mismatches, std::uint32_t* lanes, int blocks) {
  for (int b = 0; b < blocks; ++b) {
    for (int lane = 0; lane < 32; ++lane) {
      if ((lanes[b] >> lane & 1u) == 0) continue;
      int misses = 0;
      for (int t = 0; t < tile_count && misses <= max_mismatches; ++t) {
        const std::ptrdiff_t at = tiles[t].offset + 32 * b + lane;
        misses += tiles[t].below[lowest[at] & 63u] + tiles[t].above[highest[at] & 63u];
      }
      if (misses > max_mismatches) lanes[b] &= ~(1u << lane);
    }
  }
}

void Survivors(const std::uint8_t* lowest, const std::uint8_t* highest, const Tile* tiles, int tile_count,
               int max_mismatches, std::uint32_t* lanes, int blocks) {
#ifdef QS_HAVE_AVX512_KERNELS
  if (Available()) {
    // One 64-position vector covers two blocks; three or four need two.
    if (blocks <= 2) {
      SurvivorsWide<1>(lowest, highest, tiles, tile_count, max_mismatches, lanes, blocks);
    } else {
      SurvivorsWide<2>(lowest, highest, tiles, tile_count, max_mismatches, lanes, blocks);
    }
    return;
  }
#endif
  SurvivorsPlain(lowest, highest, tiles, tile_count, max_mismatches, lanes, blocks);
}

}  // namespace qs::range_bound
