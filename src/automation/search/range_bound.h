#pragma once

// A cheap lower bound on the misses of a picture's position, for fuzzy searches that allow
// many misses. The picture is cut into tiles of kBox x kBox pixels; at a position, each tile
// lies on a box of the screen whose lowest and highest levels (in the prefilter's plane) are
// read from two planes made once per frame. A pixel of the tile whose range of near levels
// lies wholly below the box's lowest level, or wholly above its highest, misses whatever the
// box holds where. Each tile's count of such pixels is a table look-up by the box's lowest
// and by its highest level (64 at a time with AVX-512 byte permutes); a position whose counts
// add up to more than the allowed misses cannot pass. Levels are kept in quarters (0 to 63),
// rounded so that the counts never exceed the real ones.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qs::range_bound {

// The side of a tile and of a box.
constexpr int kBox = 8;

struct Tile {
  // By quarter level q of the box's lowest level: the tile's pixels whose highest near level
  // is under 4q.
  std::uint8_t below[64];
  // By quarter level q of the box's highest level: those whose lowest near level is over 4q + 3.
  std::uint8_t above[64];
  std::ptrdiff_t offset;  // of the box's top-left from a position, in the planes
};

// One opaque pixel of the picture as the bound sees it: where, and its near levels low..high.
struct PixelRange {
  int x;
  int y;
  int low;
  int high;
};

// The tiles of a picture of width x height: every whole tile that holds an opaque pixel.
// Pixels outside whole tiles are left out, which only weakens the bound.
void MakeTiles(const std::vector<PixelRange>& pixels, int width, int height, std::ptrdiff_t stride,
               std::vector<Tile>& tiles);

// True when the wide version runs: the processor has AVX-512 with byte permutes, and the
// wide kernels are allowed (search_kernels::AllowAvx2).
bool Available();

// For each box whose top-left (x, y) has x < boxes_across and top_begin <= y < top_end: the
// quarter of its lowest level into lowest[y * stride + x], of its highest into highest[...].
// Reads the plane's rows top_begin to top_end + kBox - 2, up to column boxes_across + kBox - 2.
// Rows of different calls may be made at the same time.
void BoxRanges(const std::uint8_t* plane, std::ptrdiff_t stride, int boxes_across, int top_begin, int top_end,
               std::uint8_t* lowest, std::uint8_t* highest);

// For `blocks` (1 to 4) blocks of 32 positions side by side, block b at lowest[32 * b ..
// 32 * b + 31] (and the same in `highest`): clears bit i of lanes[b] where the tiles count
// more than `max_mismatches` sure misses at position i. Bits already clear stay clear.
// Every tile must be readable for every position. Needs max_mismatches < 65535.
void Survivors(const std::uint8_t* lowest, const std::uint8_t* highest, const Tile* tiles, int tile_count,
               int max_mismatches, std::uint32_t* lanes, int blocks);
// The plain version, for processors without the wide one and for tests.
void SurvivorsPlain(const std::uint8_t* lowest, const std::uint8_t* highest, const Tile* tiles, int tile_count,
                    int max_mismatches, std::uint32_t* lanes, int blocks);

}  // namespace qs::range_bound
