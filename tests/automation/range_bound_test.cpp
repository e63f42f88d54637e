#include "automation/search/range_bound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "automation/search/search_kernels.h"

namespace qs::range_bound {
namespace {

// A plane of blocks of one level with a little grain (boxes often lie within a block, so the
// bound has something to rule out), and a picture whose near ranges start and end on every
// side of the quarter levels' edges.
struct Scene {
  static constexpr int kWidth = 4 * 32 + 40;
  static constexpr int kHeight = 56;
  static constexpr std::ptrdiff_t kStride = kWidth + 64;
  int picture_width = 0;
  int picture_height = 0;
  std::vector<std::uint8_t> plane;
  std::vector<PixelRange> pixels;
};

Scene MakeScene(std::mt19937& next, int picture_width, int picture_height) {
  Scene scene;
  scene.picture_width = picture_width;
  scene.picture_height = picture_height;
  scene.plane.assign(static_cast<std::size_t>(Scene::kStride * Scene::kHeight), 0);
  std::vector<int> blocks(64);
  for (int& level : blocks) level = static_cast<int>(next() % 248);
  for (int y = 0; y < Scene::kHeight; ++y) {
    for (int x = 0; x < Scene::kStride; ++x) {
      const int level = blocks[static_cast<std::size_t>((y / 11) * 8 + (x / 13) % 8)] + static_cast<int>(next() % 8);
      scene.plane[static_cast<std::size_t>(y * Scene::kStride + x)] = static_cast<std::uint8_t>(level);
    }
  }
  for (int y = 0; y < picture_height; ++y) {
    for (int x = 0; x < picture_width; ++x) {
      if (next() % 7 == 0) continue;  // transparent
      // From one below a multiple of 4 to four above it, up to 75 levels apart.
      const auto edge = [&](int quarter) { return 4 * quarter + static_cast<int>(next() % 6) - 1; };
      const int low = std::clamp(edge(static_cast<int>(next() % 64)), 0, 255);
      const int high = std::clamp(edge(low / 4 + static_cast<int>(next() % 18)), low, 255);
      scene.pixels.push_back({x, y, low, high});
    }
  }
  return scene;
}

// The misses of the position (px, py), pixel by pixel.
int Misses(const Scene& scene, int px, int py) {
  int misses = 0;
  for (const PixelRange& pixel : scene.pixels) {
    const int level = scene.plane[static_cast<std::size_t>((py + pixel.y) * Scene::kStride + px + pixel.x)];
    misses += level < pixel.low || level > pixel.high ? 1 : 0;
  }
  return misses;
}

void BoxRangesWith(bool wide, const Scene& scene, std::vector<std::uint8_t>& lowest,
                   std::vector<std::uint8_t>& highest) {
  lowest.assign(scene.plane.size(), 0);
  highest.assign(scene.plane.size(), 0);
  search_kernels::AllowAvx2(wide);
  // In two bands of rows, as the searcher makes them on two cores.
  const int boxes_across = Scene::kWidth - kBox + 1;
  const int boxes_down = Scene::kHeight - kBox + 1;
  BoxRanges(scene.plane.data(), Scene::kStride, boxes_across, 0, 13, lowest.data(), highest.data());
  BoxRanges(scene.plane.data(), Scene::kStride, boxes_across, 13, boxes_down, lowest.data(), highest.data());
  search_kernels::AllowAvx2(true);
}

TEST(RangeBoundTest, BoxRangesAreTheQuartersOfEachBoxsLowestAndHighestLevel) {
  std::mt19937 next(3);
  const Scene scene = MakeScene(next, 16, 16);
  for (const bool wide : {false, true}) {
    if (wide && !Available()) continue;
    std::vector<std::uint8_t> lowest;
    std::vector<std::uint8_t> highest;
    BoxRangesWith(wide, scene, lowest, highest);
    for (int y = 0; y + kBox <= Scene::kHeight; ++y) {
      for (int x = 0; x + kBox <= Scene::kWidth; ++x) {
        int low = 255;
        int high = 0;
        for (int dy = 0; dy < kBox; ++dy) {
          for (int dx = 0; dx < kBox; ++dx) {
            const int level = scene.plane[static_cast<std::size_t>((y + dy) * Scene::kStride + x + dx)];
            low = std::min(low, level);
            high = std::max(high, level);
          }
        }
        const auto at = static_cast<std::size_t>(y * Scene::kStride + x);
        ASSERT_EQ(lowest[at], low >> 2) << (wide ? "wide" : "plain") << " at " << x << "," << y;
        ASSERT_EQ(highest[at], high >> 2) << (wide ? "wide" : "plain") << " at " << x << "," << y;
      }
    }
  }
}

// On a box of one level, a tile whose pixels either take in that level (some only at one end
// of their range) or keep clear of its quarter: the bound counts exactly the pixels that miss,
// at every level, whichever end of a quarter the level is at.
TEST(RangeBoundTest, OnABoxOfOneLevelTheBoundCountsExactlyThePixelsClearOfItsQuarter) {
  std::mt19937 next(5);
  constexpr std::ptrdiff_t kStride = 128;
  for (int level = 0; level < 256; ++level) {
    const std::vector<std::uint8_t> plane(kStride * kBox, static_cast<std::uint8_t>(level));
    const int quarter_start = level / 4 * 4;
    std::vector<PixelRange> pixels;
    int misses = 0;
    for (int i = 0; i < kBox * kBox; ++i) {
      const int reach = static_cast<int>(next() % 5);
      PixelRange pixel{i % kBox, i / kBox, 0, 0};
      switch (i % 4) {
        case 0:  // ends at the level
          pixel.low = std::max(0, level - reach);
          pixel.high = level;
          break;
        case 1:  // starts at the level
          pixel.low = level;
          pixel.high = std::min(255, level + reach);
          break;
        case 2:  // below the quarter
          if (quarter_start == 0) continue;
          pixel.high = quarter_start - 1 - std::min(reach, quarter_start - 1);
          pixel.low = std::max(0, pixel.high - reach);
          ++misses;
          break;
        default:  // above it
          if (quarter_start + 4 > 255) continue;
          pixel.low = std::min(255, quarter_start + 4 + reach);
          pixel.high = std::min(255, pixel.low + reach);
          ++misses;
          break;
      }
      pixels.push_back(pixel);
    }
    std::vector<Tile> tiles;
    MakeTiles(pixels, kBox, kBox, kStride, tiles);
    ASSERT_EQ(tiles.size(), 1u);
    std::vector<std::uint8_t> lowest(plane.size());
    std::vector<std::uint8_t> highest(plane.size());
    search_kernels::AllowAvx2(false);
    BoxRanges(plane.data(), kStride, 1, 0, 1, lowest.data(), highest.data());
    search_kernels::AllowAvx2(true);
    for (const bool wide : {false, true}) {
      if (wide && !Available()) continue;
      const auto survives = [&](int allowance) {
        std::uint32_t lane = 1;
        (wide ? Survivors : SurvivorsPlain)(lowest.data(), highest.data(), tiles.data(), 1, allowance, &lane, 1);
        return lane == 1;
      };
      EXPECT_TRUE(survives(misses)) << "level " << level << (wide ? ", wide" : ", plain");
      if (misses > 0) {
        EXPECT_FALSE(survives(misses - 1)) << "level " << level << (wide ? ", wide" : ", plain");
      }
    }
  }
}

// The bound only rules out positions that miss more often than allowed, and the wide version
// rules out what the plain one does: around the allowances where the wide version moves from
// byte totals to word totals, for every number of blocks.
TEST(RangeBoundTest, NoPositionWithinTheAllowanceIsRuledOutAndBothVersionsAgree) {
  std::mt19937 next(11);
  int ruled_out = 0;
  for (const auto& [picture_width, picture_height] : {std::pair{16, 16}, std::pair{40, 24}, std::pair{23, 30}}) {
    const Scene scene = MakeScene(next, picture_width, picture_height);
    std::vector<Tile> tiles;
    MakeTiles(scene.pixels, picture_width, picture_height, Scene::kStride, tiles);
    ASSERT_FALSE(tiles.empty());
    std::vector<std::uint8_t> lowest;
    std::vector<std::uint8_t> highest;
    BoxRangesWith(false, scene, lowest, highest);
    const int x_last = Scene::kWidth - picture_width;
    const int y_last = Scene::kHeight - picture_height;
    for (const int allowance : {0, 16, 60, 200, 254, 255, 256, 400}) {
      for (int blocks = 1; blocks <= 4; ++blocks) {
        for (int py = 0; py <= y_last; py += 3) {
          std::uint32_t plain[4];
          std::uint32_t wide[4];
          for (int b = 0; b < blocks; ++b) {
            const int left = x_last - 32 * b + 1;
            plain[b] = left <= 0 ? 0u : left >= 32 ? 0xFFFFFFFFu : (1u << left) - 1;
            if (b == 1) plain[b] &= 0xF0F0FF0Fu;  // lanes ruled out before stay so
            wide[b] = plain[b];
          }
          const std::uint32_t before[4] = {plain[0], plain[1], plain[2], plain[3]};
          const std::ptrdiff_t at = py * Scene::kStride;
          SurvivorsPlain(lowest.data() + at, highest.data() + at, tiles.data(), static_cast<int>(tiles.size()),
                         allowance, plain, blocks);
          for (int b = 0; b < blocks; ++b) {
            for (int lane = 0; lane < 32; ++lane) {
              if ((before[b] >> lane & 1u) == 0) {
                ASSERT_EQ(plain[b] >> lane & 1u, 0u);
                continue;
              }
              const int px = 32 * b + lane;
              if ((plain[b] >> lane & 1u) == 0) {
                ++ruled_out;
                ASSERT_GT(Misses(scene, px, py), allowance) << "position " << px << "," << py;
              }
            }
          }
          if (!Available()) continue;
          Survivors(lowest.data() + at, highest.data() + at, tiles.data(), static_cast<int>(tiles.size()), allowance,
                    wide, blocks);
          for (int b = 0; b < blocks; ++b) {
            ASSERT_EQ(wide[b], plain[b]) << "allowance " << allowance << ", " << blocks << " blocks, row " << py;
          }
        }
      }
    }
  }
  EXPECT_GT(ruled_out, 1000);  // the cases give the bound work to do
}

}  // namespace
}  // namespace qs::range_bound
