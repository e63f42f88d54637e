#pragma once

// The inner loops of the colour and picture searches, each with a plain version and an AVX2
// one chosen at run time. Both give the same answers; the tests run both.

#include <cstddef>
#include <cstdint>

namespace qs::search_kernels {

// True when the AVX2 versions are in use (the processor has AVX2 and tests have not turned
// them off).
bool UsingAvx2();
// For tests: false runs the plain versions even where AVX2 is there.
void AllowAvx2(bool allowed);

// A pixel is near a colour when every channel differs by at most that channel of `tolerance`
// (0x00RRGGBB, one tolerance per channel).
inline bool Near(std::uint32_t pixel, std::uint32_t colour, std::uint32_t tolerance) {
  for (int shift = 0; shift <= 16; shift += 8) {
    const std::uint32_t a = pixel >> shift & 0xFFu;
    const std::uint32_t b = colour >> shift & 0xFFu;
    if ((a > b ? a - b : b - a) > (tolerance >> shift & 0xFFu)) return false;
  }
  return true;
}

// Index of the first pixel of pixels[0..count) near `colour`, scanning from the end when
// `backwards`; -1 when there is none.
int FirstNear(const std::uint32_t* pixels, int count, std::uint32_t colour, std::uint32_t tolerance, bool backwards);

// Bit i set when pixels[i] is near `colour`, for i < count <= 32.
std::uint32_t NearMask(const std::uint32_t* pixels, int count, std::uint32_t colour, std::uint32_t tolerance);

// The same over a whole row: bit i % 32 of words[i / 32] for pixels[i], i < count.
void NearMaskRow(const std::uint32_t* pixels, int count, std::uint32_t colour, std::uint32_t tolerance,
                 std::uint32_t* words);

// The grey level the picture prefilter compares: (R + 2G + B) / 4, rounded down.
inline std::uint8_t GreyOf(std::uint32_t pixel) {
  return static_cast<std::uint8_t>(((pixel >> 16 & 0xFFu) + 2 * (pixel >> 8 & 0xFFu) + (pixel & 0xFFu)) >> 2);
}
void GreyRow(const std::uint32_t* pixels, int count, std::uint8_t* grey);

// The one-byte copies of the screen the prefilter may compare: a channel, or the grey level.
// A pixel near a colour within the tolerance is near it on each channel within that
// channel's tolerance, and in grey within the grey threshold.
enum class Plane { kBlue = 0, kGreen = 1, kRed = 2, kGrey = 3 };
inline std::uint8_t PlaneOf(std::uint32_t pixel, Plane plane) {
  return plane == Plane::kGrey ? GreyOf(pixel) : static_cast<std::uint8_t>(pixel >> (8 * static_cast<int>(plane)));
}
void PlaneRow(const std::uint32_t* pixels, int count, Plane plane, std::uint8_t* out);

// One pixel of the picture as the prefilter sees it: the grey levels a near pixel may have,
// low..high, each repeated in the four bytes.
struct GreyProbe {
  std::ptrdiff_t offset;  // from the top-left of a position in the grey plane
  std::uint32_t low;
  std::uint32_t high;
};

// For `blocks` (1 to 4) blocks of 32 positions side by side in one row of a plane, block b
// at base[32 * b .. 32 * b + 31]: clears bit i of lanes[b] where position i of block b has
// more than `max_mismatches` probes finding the plane outside their range. Bits already clear
// stay clear. Every probe must be readable for every position (the plane is padded on the
// right). Needs max_mismatches < 65535.
void GreySurvivors(const std::uint8_t* base, const GreyProbe* probes, int probe_count, int max_mismatches,
                   std::uint32_t* lanes, int blocks);

// For the 32 positions origin[0..31] of one image row, the exact test: bit i set when at most
// `max_mismatches` of the probes (pixel offsets[k] from a position, near colours[k] within
// `tolerance`) miss at position i. Only bits of `lanes` are looked at. For every lane that
// comes back set, misses[i] is its number of misses; other entries are left undefined. The
// probes are tried in the order given and the test ends as soon as every lane has missed too
// often. Every probe must be readable for all 32 positions.
std::uint32_t ColourSurvivors(const std::uint32_t* origin, const std::ptrdiff_t* offsets, const std::uint32_t* colours,
                              int probe_count, std::uint32_t tolerance, int max_mismatches, std::uint32_t lanes,
                              int* misses);
// The same for lanes that cannot all be read 32 at a time (the last positions of an image).
std::uint32_t ColourSurvivorsPlain(const std::uint32_t* origin, const std::ptrdiff_t* offsets,
                                   const std::uint32_t* colours, int probe_count, std::uint32_t tolerance,
                                   int max_mismatches, std::uint32_t lanes, int* misses);

}  // namespace qs::search_kernels
