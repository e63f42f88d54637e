/*
 * Checks how a colour is read from text, how far a pixel may stray from it, and which of several
 * matching pixels a search answers. A similarity becomes an allowance per channel, the allowance
 * decides whether one pixel matches, and the direction passed to FindColour decides which matching
 * pixel comes first. Directions 0 to 3 start from a corner of the region, 4 from its centre.
 */
#include "automation/search/colour_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qs {
namespace {

TEST(ColourText, ReadsSixHexDigitsOnly) {
  struct Case {
    std::string text;
    std::optional<std::uint32_t> expected;
  };
  // The signed, spaced and 0x texts are six characters long, so a check of the length alone would
  // let them through, and a lenient number parser would read a value from them.
  const std::vector<Case> cases = {
      {"FF8000", 0xFF8000},     {"ff8000", 0xFF8000},     {"000000", 0},
      {"0a0B0c", 0x0A0B0C},     {"FF800", std::nullopt},  {"FF80000", std::nullopt},
      {"", std::nullopt},       {"GG0000", std::nullopt}, {"-00001", std::nullopt},
      {"+00001", std::nullopt}, {" 00001", std::nullopt}, {"0x1234", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseColourText(c.text), c.expected);
  }
  EXPECT_EQ(ColourTextOf(0x0A0B0C), "0A0B0C");
  EXPECT_EQ(ColourTextOf(0xFFFFFFFF), "FFFFFF");
}

TEST(ColourMatches, EachChannelWithinTheAllowanceOfTheSimilarity) {
  EXPECT_EQ(ColourToleranceOf(1.0), 0);
  // The allowance is (1 - similarity) * 255 with the fraction dropped: 0.03 * 255 is 7.65 and
  // gives 7. Similarities outside 0 to 1 count as the nearer end.
  EXPECT_EQ(ColourToleranceOf(0.97), 7);
  EXPECT_EQ(ColourToleranceOf(0.9), 25);
  EXPECT_EQ(ColourToleranceOf(0.0), 255);
  EXPECT_EQ(ColourToleranceOf(-2.0), 255);
  EXPECT_EQ(ColourToleranceOf(3.0), 0);
  EXPECT_TRUE(ColourMatches(0x878787, 0x808080, 0.97));
  EXPECT_FALSE(ColourMatches(0x808088, 0x808080, 0.97));
  EXPECT_FALSE(ColourMatches(0x800080, 0x808080, 0.5));  // green off by 128 > 127
  EXPECT_TRUE(ColourMatches(0xFF000000, 0x000000, 1.0)) << "the unused top byte is no channel";
}

TEST(FindColour, FromTheCentreOutward) {
  struct Case {
    const char* what;
    std::vector<FoundPoint> marked;
    SearchRect region;
    std::optional<FoundPoint> expected;
  };
  // In the region {0, 0, 5, 5} the centre is (2.5, 2.5), so (2, 2) and (3, 3) are equally far and
  // the upper row decides. In the 100 by 50 region (60, 30) lies about 12 from the centre and (0,
  // 0) about 55.
  const std::vector<Case> cases = {
      {"the 3x3 probe's centre first", {{4, 4}, {5, 5}, {6, 6}}, {4, 4, 6, 6}, FoundPoint{5, 5}},
      {"then the nearest", {{4, 4}, {6, 5}}, {4, 4, 6, 6}, FoundPoint{6, 5}},
      {"diagonals after the sides", {{4, 4}, {5, 6}}, {4, 4, 6, 6}, FoundPoint{5, 6}},
      {"equal distance: the upper row", {{6, 6}, {4, 4}, {6, 4}}, {4, 4, 6, 6}, FoundPoint{4, 4}},
      {"equal distance: then the left", {{6, 5}, {4, 5}}, {4, 4, 6, 6}, FoundPoint{4, 5}},
      {"centre between pixels", {{3, 3}, {2, 2}}, {0, 0, 5, 5}, FoundPoint{2, 2}},
      {"far corner of a big region", {{0, 0}}, {0, 0, 99, 49}, FoundPoint{0, 0}},
      {"near beats earlier", {{0, 0}, {60, 30}}, {0, 0, 99, 49}, FoundPoint{60, 30}},
      {"nothing", {}, {0, 0, 99, 49}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image image(100, 50, 0xFFFFFF);
    for (const FoundPoint& p : c.marked) image.At(p.x, p.y) = 0x00FF00;
    EXPECT_EQ(FindColour(image, c.region, 0x00FF00, 1.0, 4), c.expected);
  }
}

// The centre is that of the region as given: where the image cuts the region, the centre does
// not move with the cut.
TEST(FindColour, FromTheCentreOfTheRegionAsGiven) {
  struct Case {
    const char* what;
    SearchRect region;
    FoundPoint expected;
  };
  // Every pixel matches, so the answer is the pixel nearest to the region's centre. For {38, 14,
  // 42, 16} that centre is (40, 15), just outside, and the answer is column 39; the middle of the
  // clipped columns 38 and 39 would lead to 38.
  const std::vector<Case> cases = {
      {"probe around the top-left pixel", {-1, -1, 1, 1}, {0, 0}},
      {"probe around the bottom-right pixel", {38, 28, 40, 30}, {39, 29}},
      {"probe around a pixel of the last column", {38, 14, 40, 16}, {39, 15}},
      {"probe around a pixel of the last row", {19, 28, 21, 30}, {20, 29}},
      {"centre right of the image", {38, 14, 42, 16}, {39, 15}},
      {"centre below the image", {10, 20, 12, 100}, {11, 29}},
      {"centre above and left, far away", {-1000, -1000, 2, 2}, {0, 0}},
      {"centre far below and right", {30, 20, 1 << 30, 1 << 30}, {39, 29}},
      {"whole image, centre between pixels", {0, 0, 39, 29}, {19, 14}},
  };
  const Image image(40, 30, 0xF0F0F0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FindColour(image, c.region, 0xF0F0F0, 1.0, 4), c.expected);
  }
}

TEST(FindColour, DirectionsAndRegions) {
  Image image(50, 40, 0x000000);
  for (const FoundPoint& p : std::vector<FoundPoint>{{10, 5}, {40, 5}, {10, 30}, {40, 30}})
    image.At(p.x, p.y) = 0xABCDEF;
  const std::vector<std::optional<FoundPoint>> by_direction = {FoundPoint{10, 5}, FoundPoint{10, 30}, FoundPoint{40, 5},
                                                               FoundPoint{40, 30}};
  for (int direction = 0; direction < 4; ++direction) {
    SCOPED_TRACE(direction);
    EXPECT_EQ(FindColour(image, {0, 0, 49, 39}, 0xABCDEF, 1.0, direction),
              by_direction[static_cast<std::size_t>(direction)]);
  }
  EXPECT_EQ(FindColour(image, {40, 30, 40, 30}, 0xABCDEF, 1.0, 0), (FoundPoint{40, 30})) << "both corners included";
  EXPECT_EQ(FindColour(image, {11, 0, 39, 39}, 0xABCDEF, 1.0, 0), std::nullopt);
  EXPECT_EQ(FindColour(image, {-10, -10, 1000, 1000}, 0xABCDEF, 1.0, 3), (FoundPoint{40, 30}));
  EXPECT_EQ(FindColour(image, {49, 39, 0, 0}, 0xABCDEF, 1.0, 0), std::nullopt);
  // At similarity 0.0 any pixel would match, so only the lack of pixels can explain the empty
  // answer.
  EXPECT_EQ(FindColour(Image(), {0, 0, 10, 10}, 0xABCDEF, 0.0, 0), std::nullopt);
  // The channels are off by 11, 13 and 15, within the 17 that 0.93 allows (0.07 * 255 = 17.85).
  EXPECT_EQ(FindColour(image, {0, 0, 49, 39}, 0xA0C0E0, 0.93, 7), (FoundPoint{10, 5})) << "unknown direction: as 0";
}

}  // namespace
}  // namespace qs
