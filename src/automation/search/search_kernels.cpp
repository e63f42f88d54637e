/*
 * Tests rows and grids of pixels against colours and level ranges, many at a time with AVX2 where
 * it may be used and one at a time otherwise. The dispatching functions at the end pick a version
 * on each call from UsingAvx2, and both versions must agree on the pixels or lanes asked about,
 * also because the AVX2 row functions hand their leftover pixels to plain code. Most answers
 * travel as 32-bit masks, bit i for pixel or position i; the survivor tests only clear bits, so
 * they can narrow the mask of an earlier test.
 */
#include "automation/search/search_kernels.h"

#include <algorithm>
#include <atomic>
#include <bit>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QS_HAVE_AVX2_KERNELS 1
#endif

namespace qs::search_kernels {

namespace {

// Read and written relaxed, as it guards no other data; a change takes effect at the next kernel
// call, not in one under way.
std::atomic<bool> avx2_allowed{true};

bool CpuHasAvx2() {
#ifdef QS_HAVE_AVX2_KERNELS
  static const bool has = __builtin_cpu_supports("avx2") != 0;
  return has;
#else
  return false;
#endif
}

// ---- plain versions ----

int FirstNearPlain(const std::uint32_t* pixels, int count, std::uint32_t colour, std::uint32_t tolerance,
                   bool backwards) {
  if (backwards) {
    for (int i = count - 1; i >= 0; --i) {
      if (Near(pixels[i], colour, tolerance)) return i;
    }
  } else {
    for (int i = 0; i < count; ++i) {
      if (Near(pixels[i], colour, tolerance)) return i;
    }
  }
  return -1;
}

// `count` must be at most 32, one bit per pixel; a shift by 32 or more would be undefined.
std::uint32_t NearMaskPlain(const std::uint32_t* pixels, int count, std::uint32_t colour, std::uint32_t tolerance) {
  std::uint32_t mask = 0;
  for (int i = 0; i < count; ++i) {
    if (Near(pixels[i], colour, tolerance)) mask |= 1u << i;
  }
  return mask;
}

std::uint32_t GreySurvivorsPlain(const std::uint8_t* base, const GreyProbe* probes, int probe_count, int max_mismatches,
                                 std::uint32_t lanes) {
  std::uint32_t survivors = 0;
  for (int lane = 0; lane < 32; ++lane) {
    if ((lanes >> lane & 1u) == 0) continue;
    int mismatches = 0;
    for (int i = 0; i < probe_count && mismatches <= max_mismatches; ++i) {
      const std::uint32_t grey = base[probes[i].offset + lane];
      // Both ends of the range count as near: with low 100 and high 110, grey 100 and 110 pass
      // while 99 and 111 miss.
      if (grey < (probes[i].low & 0xFFu) || grey > (probes[i].high & 0xFFu)) ++mismatches;
    }
    if (mismatches <= max_mismatches) survivors |= 1u << lane;
  }
  return survivors;
}

#ifdef QS_HAVE_AVX2_KERNELS

// ---- AVX2 versions ----

// 8 pixels at once: bit i set when pixel i is near. The tolerance's top byte is 0xFF so the
// unused byte of each pixel never counts.
__attribute__((target("avx2"))) inline std::uint32_t Near8(__m256i pixels, __m256i colour, __m256i tolerance) {
  // Unsigned saturating subtraction gives 0 in the direction that would go negative, so or-ing
  // both directions gives the absolute difference: 0x50 and 0x60 give 0 and 0x10.
  const __m256i difference = _mm256_or_si256(_mm256_subs_epu8(pixels, colour), _mm256_subs_epu8(colour, pixels));
  // A channel leaves 0 here when its difference is within the tolerance; the 32-bit compare then
  // demands it of all four bytes at once.
  const __m256i over = _mm256_subs_epu8(difference, tolerance);
  const __m256i near = _mm256_cmpeq_epi32(over, _mm256_setzero_si256());
  return static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(near)));
}

__attribute__((target("avx2"))) __m256i Load(const std::uint32_t* pixels) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
}

__attribute__((target("avx2"))) int FirstNearAvx2(const std::uint32_t* pixels, int count, std::uint32_t colour,
                                                  std::uint32_t tolerance, bool backwards) {
  const __m256i wanted = _mm256_set1_epi32(static_cast<int>(colour & 0xFFFFFFu));
  const __m256i allowed = _mm256_set1_epi32(static_cast<int>(tolerance | 0xFF000000u));
  if (backwards) {
    int end = count;
    // Whole groups are taken from the end, so what remains for the plain version is the front:
    // with 20 pixels the loads cover 12 to 19 and 4 to 11, leaving 0 to 3.
    for (; end >= 8; end -= 8) {
      const std::uint32_t mask = Near8(Load(pixels + end - 8), wanted, allowed);
      // The highest set bit is the last near pixel: mask 0b00010100 has 27 leading zeros, giving
      // bit 4, so index 16 when `end` is 20.
      if (mask != 0) return end - 8 + (31 - std::countl_zero(mask));
    }
    return FirstNearPlain(pixels, end, colour, tolerance, true);
  }
  int i = 0;
  for (; i + 32 <= count; i += 32) {
    // Four groups per test keep the loop on the loads rather than on the branches.
    const std::uint32_t mask =
        Near8(Load(pixels + i), wanted, allowed) | Near8(Load(pixels + i + 8), wanted, allowed) << 8 |
        Near8(Load(pixels + i + 16), wanted, allowed) << 16 | Near8(Load(pixels + i + 24), wanted, allowed) << 24;
    // The groups were shifted into pixel order, so the lowest set bit is the first near pixel of
    // the 32.
    if (mask != 0) return i + std::countr_zero(mask);
  }
  for (; i + 8 <= count; i += 8) {
    const std::uint32_t mask = Near8(Load(pixels + i), wanted, allowed);
    if (mask != 0) return i + std::countr_zero(mask);
  }
  const int rest = FirstNearPlain(pixels + i, count - i, colour, tolerance, false);
  // The plain search counts from pixels + i, so a hit is moved back to the row's own index while
  // -1 stays -1.
  return rest < 0 ? -1 : i + rest;
}

__attribute__((target("avx2"))) std::uint32_t NearMaskAvx2(const std::uint32_t* pixels, int count, std::uint32_t colour,
                                                           std::uint32_t tolerance) {
  const __m256i wanted = _mm256_set1_epi32(static_cast<int>(colour & 0xFFFFFFu));
  const __m256i allowed = _mm256_set1_epi32(static_cast<int>(tolerance | 0xFF000000u));
  std::uint32_t mask = 0;
  int i = 0;
  for (; i + 8 <= count; i += 8) mask |= Near8(Load(pixels + i), wanted, allowed) << i;
  // The test is needed for a count of 32: i is then 32 and the shift would be undefined.
  if (i < count) mask |= NearMaskPlain(pixels + i, count - i, colour, tolerance) << i;
  return mask;
}

__attribute__((target("avx2"))) void NearMaskRowAvx2(const std::uint32_t* pixels, int count, std::uint32_t colour,
                                                     std::uint32_t tolerance, std::uint32_t* words) {
  const __m256i wanted = _mm256_set1_epi32(static_cast<int>(colour & 0xFFFFFFu));
  const __m256i allowed = _mm256_set1_epi32(static_cast<int>(tolerance | 0xFF000000u));
  int i = 0;
  for (; i + 32 <= count; i += 32) {
    words[i / 32] = Near8(Load(pixels + i), wanted, allowed) | Near8(Load(pixels + i + 8), wanted, allowed) << 8 |
                    Near8(Load(pixels + i + 16), wanted, allowed) << 16 |
                    Near8(Load(pixels + i + 24), wanted, allowed) << 24;
  }
  // A shorter last word has its unused high bits clear: 40 pixels fill words[0] and the low 8 bits
  // of words[1].
  if (i < count) words[i / 32] = NearMaskPlain(pixels + i, count - i, colour, tolerance);
}

__attribute__((target("avx2"))) void GreyRowAvx2(const std::uint32_t* pixels, int count, std::uint8_t* grey) {
  // Bytes of a pixel in memory are B, G, R, 0: weights 1, 2, 1, 0 give B + 2G and R.
  const __m256i weights = _mm256_set1_epi32(0x00010201);
  const __m256i ones = _mm256_set1_epi16(1);
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  int i = 0;
  for (; i + 32 <= count; i += 32) {
    __m256i sums[4];
    for (int part = 0; part < 4; ++part) {
      // maddubs takes the pixels as unsigned and the weights as signed bytes; B + 2G is at most
      // 765, well inside 16 bits. Adding R and dropping two bits gives (B + 2G + R) / 4: blue 10,
      // green 20, red 30 make 20.
      const __m256i pairs = _mm256_maddubs_epi16(Load(pixels + i + 8 * part), weights);
      sums[part] = _mm256_srli_epi32(_mm256_madd_epi16(pairs, ones), 2);
    }
    // The packs work within each 128-bit half, so the bytes come out as the low halves of all four
    // parts followed by their high halves; `order` interleaves the groups of four back into pixel
    // order.
    const __m256i words =
        _mm256_packus_epi16(_mm256_packs_epi32(sums[0], sums[1]), _mm256_packs_epi32(sums[2], sums[3]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(grey + i), _mm256_permutevar8x32_epi32(words, order));
  }
  // The remainder goes through GreyOf, so the arithmetic above has to round as it does, or a
  // pixel's grey would depend on its column.
  for (; i < count; ++i) grey[i] = GreyOf(pixels[i]);
}

__attribute__((target("avx2"))) void ChannelRowAvx2(const std::uint32_t* pixels, int count, int shift,
                                                    std::uint8_t* out) {
  const __m256i byte = _mm256_set1_epi32(0xFF);
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  const __m128i by = _mm_cvtsi32_si128(shift);
  int i = 0;
  for (; i + 32 <= count; i += 32) {
    __m256i parts[4];
    for (int part = 0; part < 4; ++part) {
      parts[part] = _mm256_and_si256(_mm256_srl_epi32(Load(pixels + i + 8 * part), by), byte);
    }
    const __m256i words =
        _mm256_packus_epi16(_mm256_packs_epi32(parts[0], parts[1]), _mm256_packs_epi32(parts[2], parts[3]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permutevar8x32_epi32(words, order));
  }
  for (; i < count; ++i) out[i] = static_cast<std::uint8_t>(pixels[i] >> shift);
}

// N blocks of 32 positions side by side share each probe's ranges: per probe and block, a
// load, a clamp and a compare. A lane cannot have missed more often than probes were tried,
// so the totals are not looked at before more than `max_mismatches` probes are in.
template <std::size_t N, class Totals>
__attribute__((target("avx2"))) void GreySurvivorsCounted(const std::uint8_t* base, const GreyProbe* probes,
                                                          int probe_count, int max_mismatches, std::uint32_t* lanes) {
  // A probe misses where plane - low, taken modulo 256, exceeds high - low. Shifted by 128,
  // that is one wrapping add and one signed compare: plane + (128 - low) > (high - low) - 128.
  // Misses are counted in bytes for at most 16 probes, then move into the totals, where the
  // early exit is checked.
  const __m256i zero = _mm256_setzero_si256();
  Totals totals[N];
  std::uint32_t out_of_play[N];
  for (std::size_t b = 0; b < N; ++b) {
    totals[b] = Totals(max_mismatches);
    // Kept aside because `lanes` is overwritten from the totals, which also count lanes the caller
    // had already cleared.
    out_of_play[b] = ~lanes[b];
  }
  for (int start = 0; start < probe_count; start += 16) {
    const int end = start + 16 < probe_count ? start + 16 : probe_count;
    __m256i misses[N];
    for (std::size_t b = 0; b < N; ++b) misses[b] = zero;
    for (int i = start; i < end; ++i) {
      // All 32 bytes of each block are loaded whatever `lanes` says, so they must be readable even
      // under clear lanes.
      const std::uint8_t* at = base + probes[i].offset;
      const std::uint32_t low = probes[i].low & 0xFFu;
      const std::uint32_t high = probes[i].high & 0xFFu;
      // Low 100 and high 110 give shift 28 and limit -118. Level 110 becomes 138, read as -118,
      // and passes; 111 becomes -117 and misses; 99 becomes 127 and misses as well. Needs low <=
      // high, else the span wraps.
      const __m256i shift = _mm256_set1_epi8(static_cast<char>((128u - low) & 0xFFu));
      const __m256i limit = _mm256_set1_epi8(static_cast<char>((high - low) ^ 0x80u));
      for (std::size_t b = 0; b < N; ++b) {
        const __m256i plane =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32 * static_cast<std::ptrdiff_t>(b)));
        misses[b] = _mm256_sub_epi8(misses[b], _mm256_cmpgt_epi8(_mm256_add_epi8(plane, shift), limit));
      }
    }
    for (std::size_t b = 0; b < N; ++b) totals[b].Add(misses[b]);
    // When there are no more probes than allowed misses, this skips every check and `lanes` comes
    // back as it was, since no lane can fail.
    if (end <= max_mismatches) continue;
    bool all_rejected = true;
    for (std::size_t b = 0; b < N; ++b) {
      lanes[b] = totals[b].Within() & ~out_of_play[b];
      all_rejected = all_rejected && lanes[b] == 0;
    }
    if (all_rejected) return;
  }
}

// Misses per lane in bytes, saturating: for allowances below 255.
struct ByteTotals {
  __m256i total;
  __m256i allowed;
  ByteTotals() = default;
  __attribute__((target("avx2"))) explicit ByteTotals(int max_mismatches)
      : total(_mm256_setzero_si256()), allowed(_mm256_set1_epi8(static_cast<char>(max_mismatches))) {}
  // Saturation holds a count at 255 where wrapping would bring a bad lane back under the
  // allowance; an allowance of 255 could never be exceeded, hence the limit on this type.
  __attribute__((target("avx2"))) void Add(__m256i misses) { total = _mm256_adds_epu8(total, misses); }
  // Bit i set where lane i is still within the allowance (total - allowed == 0).
  __attribute__((target("avx2"))) std::uint32_t Within() const {
    const __m256i over = _mm256_subs_epu8(total, allowed);
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(over, _mm256_setzero_si256())));
  }
};

// Misses per lane in 16-bit words, saturating: for allowances up to 65534.
struct WordTotals {
  __m256i low;
  __m256i high;
  __m256i allowed;
  WordTotals() = default;
  // An allowance over 32767 turns negative as a short, but its bits are the same and the unsigned
  // subtraction in Within reads them as intended: 40000 stays 40000.
  __attribute__((target("avx2"))) explicit WordTotals(int max_mismatches)
      : low(_mm256_setzero_si256()),
        high(_mm256_setzero_si256()),
        allowed(_mm256_set1_epi16(static_cast<short>(max_mismatches))) {}
  __attribute__((target("avx2"))) void Add(__m256i misses) {
    // Interleaving with zero widens bytes to words: `low` gets the first eight lanes of each
    // 128-bit half, `high` the last eight.
    low = _mm256_adds_epu16(low, _mm256_unpacklo_epi8(misses, _mm256_setzero_si256()));
    high = _mm256_adds_epu16(high, _mm256_unpackhi_epi8(misses, _mm256_setzero_si256()));
  }
  // Packing undoes the unpacking's order.
  __attribute__((target("avx2"))) std::uint32_t Within() const {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i within_low = _mm256_cmpeq_epi16(_mm256_subs_epu16(low, allowed), zero);
    const __m256i within_high = _mm256_cmpeq_epi16(_mm256_subs_epu16(high, allowed), zero);
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_packs_epi16(within_low, within_high)));
  }
};

template <std::size_t N>
__attribute__((target("avx2"))) void GreySurvivorsAvx2(const std::uint8_t* base, const GreyProbe* probes,
                                                       int probe_count, int max_mismatches, std::uint32_t* lanes) {
  if (max_mismatches < 255) {
    GreySurvivorsCounted<N, ByteTotals>(base, probes, probe_count, max_mismatches, lanes);
  } else {
    GreySurvivorsCounted<N, WordTotals>(base, probes, probe_count, max_mismatches, lanes);
  }
}

__attribute__((target("avx2"))) std::uint32_t ColourSurvivorsAvx2(const std::uint32_t* origin,
                                                                  const std::ptrdiff_t* offsets,
                                                                  const std::uint32_t* colours, int probe_count,
                                                                  std::uint32_t tolerance, int max_mismatches,
                                                                  std::uint32_t lanes, int* misses) {
  const __m256i allowed = _mm256_set1_epi32(static_cast<int>(tolerance | 0xFF000000u));
  const __m256i zero = _mm256_setzero_si256();
  if (max_mismatches == 0) {
    // Every probe must be near: one miss ends a lane, one test per group of 8 still alive.
    std::uint32_t alive = lanes;
    for (int k = 0; k < probe_count && alive != 0; ++k) {
      const __m256i colour = _mm256_set1_epi32(static_cast<int>(colours[k]));
      const std::uint32_t* at = origin + offsets[k];
      for (int g = 0; g < 4; ++g) {
        const std::uint32_t group = 0xFFu << (8 * g);
        // The ones of ~group keep the other groups' bits while this group keeps only the lanes
        // that are near at this probe.
        if ((alive & group) != 0) alive &= ~group | Near8(Load(at + 8 * g), colour, allowed) << (8 * g);
      }
    }
    for (int i = 0; i < 32; ++i) misses[i] = 0;
    return alive;
  }
  // Each group of 8 positions keeps its count of near pixels as negative 32-bit sums (a near
  // lane compares to -1). A group whose lanes have all missed too often is no longer loaded.
  __m256i near_sums[4] = {zero, zero, zero, zero};
  std::uint32_t alive = lanes;
  int done = 0;
  // If lanes are still alive at the end, every probe has been counted, so the misses given below
  // are full counts.
  while (done < probe_count && alive != 0) {
    // Look at the counts after each of the first probes (the anchors settle most positions),
    // then every 8.
    const int end = done < 2 ? done + 1 : (done + 8 < probe_count ? done + 8 : probe_count);
    // Fixed for the whole batch: a group that dies within it is dropped from the next one on. Its
    // sums then stop short, which does not matter as `alive` bits are never set again.
    const bool group_alive[4] = {(alive & 0xFFu) != 0, (alive & 0xFF00u) != 0, (alive & 0xFF0000u) != 0,
                                 (alive & 0xFF000000u) != 0};
    for (int k = done; k < end; ++k) {
      const __m256i colour = _mm256_set1_epi32(static_cast<int>(colours[k]));
      const std::uint32_t* at = origin + offsets[k];
      for (int g = 0; g < 4; ++g) {
        if (!group_alive[g]) continue;
        const __m256i pixels = Load(at + 8 * g);
        const __m256i difference = _mm256_or_si256(_mm256_subs_epu8(pixels, colour), _mm256_subs_epu8(colour, pixels));
        const __m256i near = _mm256_cmpeq_epi32(_mm256_subs_epu8(difference, allowed), zero);
        near_sums[g] = _mm256_add_epi32(near_sums[g], near);
      }
    }
    done = end;
    // misses = done + near_sum (near_sum <= 0): alive while near_sum <= max_mismatches - done.
    const __m256i limit = _mm256_set1_epi32(max_mismatches - done);
    std::uint32_t over = 0;
    for (int g = 0; g < 4; ++g) {
      // With 2 misses allowed and 10 probes done the limit is -8: a sum of -8 means 8 near and 2
      // missed and stays, -7 means 3 missed and goes.
      const __m256i too_many = _mm256_cmpgt_epi32(near_sums[g], limit);
      over |= static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(too_many))) << (8 * g);
    }
    alive &= ~over;
  }
  if (alive != 0) {
    alignas(32) int sums[32];
    for (int g = 0; g < 4; ++g) _mm256_store_si256(reinterpret_cast<__m256i*>(sums + 8 * g), near_sums[g]);
    // Only entries of lanes set in the result mean anything; a group dropped earlier has an old
    // sum.
    for (int i = 0; i < 32; ++i) misses[i] = done + sums[i];
  }
  return alive;
}

#endif

}  // namespace

// The switch can only take AVX2 away: allowing it on a processor without it changes nothing.
bool UsingAvx2() { return avx2_allowed.load(std::memory_order_relaxed) && CpuHasAvx2(); }

void AllowAvx2(bool allowed) { avx2_allowed.store(allowed, std::memory_order_relaxed); }

int FirstNear(const std::uint32_t* pixels, int count, std::uint32_t colour, std::uint32_t tolerance, bool backwards) {
#ifdef QS_HAVE_AVX2_KERNELS
  if (UsingAvx2()) return FirstNearAvx2(pixels, count, colour, tolerance, backwards);
#endif
  return FirstNearPlain(pixels, count, colour, tolerance, backwards);
}

std::uint32_t NearMask(const std::uint32_t* pixels, int count, std::uint32_t colour, std::uint32_t tolerance) {
#ifdef QS_HAVE_AVX2_KERNELS
  if (UsingAvx2()) return NearMaskAvx2(pixels, count, colour, tolerance);
#endif
  return NearMaskPlain(pixels, count, colour, tolerance);
}

void PlaneRow(const std::uint32_t* pixels, int count, Plane plane, std::uint8_t* out) {
  // Grey is mixed from three channels, so it is taken first; the other planes are single bytes of
  // the pixel, and the plane's number picks which: 2 shifts by 16.
  if (plane == Plane::kGrey) {
    GreyRow(pixels, count, out);
    return;
  }
  const int shift = 8 * static_cast<int>(plane);
#ifdef QS_HAVE_AVX2_KERNELS
  if (UsingAvx2()) {
    ChannelRowAvx2(pixels, count, shift, out);
    return;
  }
#endif
  for (int i = 0; i < count; ++i) out[i] = static_cast<std::uint8_t>(pixels[i] >> shift);
}

void NearMaskRow(const std::uint32_t* pixels, int count, std::uint32_t colour, std::uint32_t tolerance,
                 std::uint32_t* words) {
#ifdef QS_HAVE_AVX2_KERNELS
  if (UsingAvx2()) {
    NearMaskRowAvx2(pixels, count, colour, tolerance, words);
    return;
  }
#endif
  // Steps by whole words and cuts the last one to what is left, which keeps the mask function
  // within its 32 pixels.
  for (int i = 0; i < count; i += 32)
    words[i / 32] = NearMaskPlain(pixels + i, std::min(32, count - i), colour, tolerance);
}

void GreyRow(const std::uint32_t* pixels, int count, std::uint8_t* grey) {
#ifdef QS_HAVE_AVX2_KERNELS
  if (UsingAvx2()) {
    GreyRowAvx2(pixels, count, grey);
    return;
  }
#endif
  for (int i = 0; i < count; ++i) grey[i] = GreyOf(pixels[i]);
}

void GreySurvivors(const std::uint8_t* base, const GreyProbe* probes, int probe_count, int max_mismatches,
                   std::uint32_t* lanes, int blocks) {
#ifdef QS_HAVE_AVX2_KERNELS
  if (UsingAvx2()) {
    // The block count becomes a template argument, giving each count its own fixed inner loop;
    // anything but 1 to 3 runs as 4, so `blocks` must not be 0 or above 4.
    switch (blocks) {
      case 1:
        return GreySurvivorsAvx2<1>(base, probes, probe_count, max_mismatches, lanes);
      case 2:
        return GreySurvivorsAvx2<2>(base, probes, probe_count, max_mismatches, lanes);
      case 3:
        return GreySurvivorsAvx2<3>(base, probes, probe_count, max_mismatches, lanes);
      default:
        return GreySurvivorsAvx2<4>(base, probes, probe_count, max_mismatches, lanes);
    }
  }
#endif
  for (int b = 0; b < blocks; ++b)
    lanes[b] = GreySurvivorsPlain(base + 32 * b, probes, probe_count, max_mismatches, lanes[b]);
}

std::uint32_t ColourSurvivorsPlain(const std::uint32_t* origin, const std::ptrdiff_t* offsets,
                                   const std::uint32_t* colours, int probe_count, std::uint32_t tolerance,
                                   int max_mismatches, std::uint32_t lanes, int* misses) {
  std::uint32_t survivors = 0;
  for (int lane = 0; lane < 32; ++lane) {
    if ((lanes >> lane & 1u) == 0) continue;
    int missed = 0;
    for (int k = 0; k < probe_count && missed <= max_mismatches; ++k) {
      if (!Near(origin[offsets[k] + lane], colours[k], tolerance)) ++missed;
    }
    // `misses` is written for survivors alone; a lane given up early has no full count and its
    // entry keeps its old value.
    if (missed <= max_mismatches) {
      survivors |= 1u << lane;
      misses[lane] = missed;
    }
  }
  return survivors;
}

std::uint32_t ColourSurvivors(const std::uint32_t* origin, const std::ptrdiff_t* offsets, const std::uint32_t* colours,
                              int probe_count, std::uint32_t tolerance, int max_mismatches, std::uint32_t lanes,
                              int* misses) {
#ifdef QS_HAVE_AVX2_KERNELS
  if (UsingAvx2()) {
    return ColourSurvivorsAvx2(origin, offsets, colours, probe_count, tolerance, max_mismatches, lanes, misses);
  }
#endif
  return ColourSurvivorsPlain(origin, offsets, colours, probe_count, tolerance, max_mismatches, lanes, misses);
}

}  // namespace qs::search_kernels
