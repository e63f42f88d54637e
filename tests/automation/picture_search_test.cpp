/*
 * Pastes small pictures into larger images and checks where a search finds them, how many pixels
 * must match for that, and how picture files are loaded and kept. The search tests run twice, with
 * the AVX2 kernels allowed and not, and must give the same answers both times. Their answers are
 * compared as text, "index|x|y" or "none", where the index is the picture's place in the list. The
 * tests of RequiredMatches and PictureCache need no kernels and run once.
 */
#include "automation/search/picture_search.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iomanip>

#include "automation/noise_image.h"
#include "automation/search/search_kernels.h"
#include "core/bmp_file.h"
#include "core/file_io.h"
#include "reference_search.h"
#include "support/temp_dir.h"

namespace qs {
namespace {

// Nothing is clipped here, so the picture must fit into the image at (x, y). Pixels of the colour
// skip are left out, and the image keeps what it had there.
void Paste(Image& image, const Image& picture, int x, int y, std::optional<std::uint32_t> skip = std::nullopt) {
  for (int py = 0; py < picture.height; ++py) {
    for (int px = 0; px < picture.width; ++px) {
      if (skip && picture.At(px, py) == *skip) continue;
      image.At(x + px, y + py) = picture.At(px, py);
    }
  }
}

std::string Text(const std::optional<PictureMatch>& match) {
  if (!match) return "none";
  return std::to_string(match->index) + "|" + std::to_string(match->x) + "|" + std::to_string(match->y);
}

// The parameter says whether AVX2 may be used. Each test gets a fresh fixture and so a fresh
// searcher, but the searches within one test share it, so anything it keeps from one search must
// not disturb the next.
class PictureSearchTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override { search_kernels::AllowAvx2(GetParam()); }
  // The switch outlives the fixture: without this, a run with AVX2 off would leave it off for
  // whatever test comes next in the process.
  void TearDown() override { search_kernels::AllowAvx2(true); }

  std::string Find(const Image& image, SearchRect region, const std::vector<Image>& pictures, std::uint32_t tolerance,
                   double similarity, int direction = 0) {
    std::vector<std::shared_ptr<const Picture>> prepared;
    for (const Image& picture : pictures) prepared.push_back(PreparePicture(picture));
    return Text(searcher_.Find(image, region, prepared, tolerance, similarity, direction));
  }

  PictureSearcher searcher_;
};

TEST_P(PictureSearchTest, AtLowerSimilarityTheRefinedPositionIsTheTruePlace) {
  // A smooth picture: shifted by one pixel it still passes at 0.9, so the scan meets the
  // position one up and one left of the true place first.
  Image picture(20, 20);
  for (int y = 0; y < 20; ++y) {
    // The largest value is 10 + 9 * 19 + 2 * 19 = 219, which fits a byte, so the multiplication
    // copies it into three equal channels without a carry.
    for (int x = 0; x < 20; ++x) picture.At(x, y) = static_cast<std::uint32_t>(10 + 9 * x + 2 * y) * 0x010101u;
  }
  Image image = Noise(200, 120, 7);
  Paste(image, picture, 101, 57);
  int opaque = 0;
  // One up and one left, 19 * 19 = 361 pixels still lie over the pasted picture, each off by 9 + 2
  // = 11, under the tolerance of 16. At 0.9, 360 of 400 are enough, so this wrong place passes
  // whatever the noise around it adds.
  const int one_before = reference::MatchingPixels(image, picture, 100, 56, 0x101010, &opaque);
  ASSERT_GE(one_before, RequiredMatches(0.9, opaque)) << "the position before the true one must pass too";
  EXPECT_EQ(Find(image, {0, 0, 199, 119}, {picture}, 0x101010, 0.9), "0|101|57");
  // Scanning from the bottom right, the search comes upon passing places on the other side of the
  // true one first, and must still settle on the same answer.
  EXPECT_EQ(Find(image, {0, 0, 199, 119}, {picture}, 0x101010, 0.9, 3), "0|101|57");
}

TEST_P(PictureSearchTest, PixelsOffByExactlyTheToleranceStillMatch) {
  const Image picture = Noise(24, 16, 3);
  struct Case {
    std::uint32_t tolerance;
    double similarity;
  };
  // 0x051A00 allows each channel a different amount and blue none at all, so channels mixed up
  // with each other would show.
  for (const Case& c : std::vector<Case>{{0x202020, 1.0}, {0x202020, 0.9}, {0x051A00, 0.9}, {0x051A00, 0.6}}) {
    SCOPED_TRACE(testing::Message() << std::hex << c.tolerance << " " << c.similarity);
    Image shifted = picture;
    for (std::uint32_t& pixel : shifted.pixels) {
      std::uint32_t moved = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t channel = pixel >> shift & 0xFFu;
        const std::uint32_t allowed = c.tolerance >> shift & 0xFFu;
        // Moves the channel up by the whole allowance, or down where that would pass 255: with
        // 0x20 allowed, 0x40 becomes 0x60 and 0xF0 becomes 0xD0. Either way the difference is
        // exactly the allowance.
        moved |= (channel + allowed <= 255 ? channel + allowed : channel - allowed) << shift;
      }
      pixel = moved;
    }
    Image image = Noise(300, 90, 11);
    Paste(image, shifted, 250, 60);
    EXPECT_EQ(Find(image, {0, 0, 299, 89}, {picture}, c.tolerance, c.similarity), "0|250|60");
    // Takes one step off a single channel: blue, or green where blue is already 0, so 0x202020
    // becomes 0x20201F and 0x051A00 becomes 0x051900. Green must not be 0 as well, or the
    // subtraction would borrow from red.
    const std::uint32_t tighter = c.tolerance - (c.tolerance & 0x0000FFu ? 1 : 0x100);
    EXPECT_EQ(Find(image, {0, 0, 299, 89}, {picture}, tighter, 1.0), "none");
  }
}

TEST_P(PictureSearchTest, TransparentPixelsAreIgnored) {
  // Corners share the key colour: the key pixels show whatever lies below.
  const std::uint32_t key = 0xFF00FF;
  Image picture = Noise(12, 9, 5);
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 12; ++x) {
      // The whole border gets the key, which makes the four corners equal, and so do 23 of the 70
      // inner pixels, so that transparent pixels also lie between opaque ones.
      if (x == 0 || y == 0 || x == 11 || y == 8 || (x + y) % 3 == 0) picture.At(x, y) = key;
    }
  }
  Image image = Noise(80, 60, 9);
  Paste(image, picture, 30, 40, key);
  EXPECT_EQ(Find(image, {0, 0, 79, 59}, {picture}, 0, 1.0), "0|30|40");
  Image opaque_corner = picture;
  opaque_corner.At(11, 8) = 0x000001;  // no longer four equal corners: every pixel counts
  EXPECT_EQ(Find(image, {0, 0, 79, 59}, {opaque_corner}, 0, 1.0), "none");

  const auto prepared = PreparePicture(picture);
  EXPECT_TRUE(prepared->transparent);
  EXPECT_EQ(prepared->transparent_colour, key);
  int opaque = 0;
  for (const std::uint32_t pixel : picture.pixels) opaque += pixel != key ? 1 : 0;
  EXPECT_EQ(prepared->opaque_pixels, opaque);
}

TEST_P(PictureSearchTest, APictureOfOneColourIsOpaque) {
  Image image(40, 30, 0x000000);
  for (int y = 10; y < 13; ++y) {
    for (int x = 20; x < 23; ++x) image.At(x, y) = 0xFF0000;
  }
  // With equal corners taken as transparent, no pixel would be left to compare and the picture
  // would fit anywhere. The 4 pixel wide one below must therefore fail on a block that is 3 wide.
  EXPECT_EQ(Find(image, {0, 0, 39, 29}, {Image(3, 3, 0xFF0000)}, 0, 1.0), "0|20|10");
  EXPECT_EQ(Find(image, {0, 0, 39, 29}, {Image(4, 3, 0xFF0000)}, 0, 1.0), "none");
  EXPECT_EQ(Find(image, {0, 0, 39, 29}, {Image(1, 1, 0xFF0000)}, 0, 1.0), "0|20|10");
  EXPECT_FALSE(PreparePicture(Image(3, 3, 0xFF0000))->transparent);
}

TEST_P(PictureSearchTest, RegionsPicturesAndDirections) {
  const Image picture = Noise(10, 8, 21);
  Image image = Noise(120, 90, 22);
  Paste(image, picture, 20, 30);
  Paste(image, picture, 90, 30);
  Paste(image, picture, 20, 70);
  struct Case {
    const char* what;
    SearchRect region;
    std::vector<Image> pictures;
    int direction;
    std::string expected;
  };
  const Image absent = Noise(10, 8, 99);
  // Both corners belong to the region: columns 90 to 99 are just the picture's 10. Rows come
  // before columns, so direction 3 answers (20, 70), not (90, 30) further right. Pictures are
  // taken in list order, and an absent or empty one still uses up its index, hence the 2.
  const std::vector<Case> cases = {
      {"top to bottom, left to right", {0, 0, 119, 89}, {picture}, 0, "0|20|30"},
      {"bottom to top, left to right", {0, 0, 119, 89}, {picture}, 1, "0|20|70"},
      {"top to bottom, right to left", {0, 0, 119, 89}, {picture}, 2, "0|90|30"},
      {"bottom to top, right to left", {0, 0, 119, 89}, {picture}, 3, "0|20|70"},
      {"unknown direction scans as 0", {0, 0, 119, 89}, {picture}, 9, "0|20|30"},
      {"region exactly the picture", {90, 30, 99, 37}, {picture}, 0, "0|90|30"},
      {"one pixel short on the right", {90, 30, 98, 37}, {picture}, 0, "none"},
      {"one pixel short at the bottom", {90, 30, 99, 36}, {picture}, 0, "none"},
      {"region beyond the image is clipped", {-50, 60, 5000, 5000}, {picture}, 0, "0|20|70"},
      {"region outside the image", {200, 0, 300, 89}, {picture}, 0, "none"},
      {"corners given the wrong way round", {119, 89, 0, 0}, {picture}, 0, "none"},
      {"the first picture found wins", {0, 0, 119, 89}, {absent, Image(), picture, picture}, 0, "2|20|30"},
      {"larger than the region", {0, 0, 119, 89}, {Noise(121, 5, 1)}, 0, "none"},
      {"empty picture", {0, 0, 119, 89}, {Image()}, 0, "none"},
      {"no pictures", {0, 0, 119, 89}, {}, 0, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Find(image, c.region, c.pictures, 0, 1.0, c.direction), c.expected);
  }
  EXPECT_EQ(Find(Image(), {0, 0, 10, 10}, {picture}, 0, 1.0), "none");
  // Goes to the searcher directly, because Find prepares every picture it is given and could not
  // pass on a null one.
  EXPECT_EQ(Text(searcher_.Find(image, {0, 0, 119, 89}, {nullptr}, 0, 1.0, 0)), "none");
}

// Applies to every TEST_P of the fixture, also to those defined further down.
INSTANTIATE_TEST_SUITE_P(Kernels, PictureSearchTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& param) { return param.param ? "Avx2" : "Plain"; });

TEST(RequiredMatches, RoundsUpWithoutFloatingPointSurprises) {
  struct Case {
    double similarity;
    int opaque;
    int expected;
  };
  const std::vector<Case> cases = {
      {1.0, 1024, 1024}, {0.9, 1024, 922}, {0.9, 1000, 900}, {0.7, 10, 7}, {0.0, 50, 0},
      {-1.0, 50, 0},     {1.5, 50, 50},    {0.3, 10, 3},     {0.95, 1, 1}, {0.55, 100, 55},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.similarity << " of " << c.opaque);
    EXPECT_EQ(RequiredMatches(c.similarity, c.opaque), c.expected);
  }
}

// The margin exists for products that land just above a whole number: 0.55 * 100 is
// 55.000000000000007 and must need 55, not 56; products just below (0.57 * 100 is
// 56.99999999999999) and real fractions (0.5500001 * 100) round up as they should.
TEST(RequiredMatches, ProductsJustAboveAWholeNumberNeedThatNumber) {
  struct Case {
    double similarity;
    int opaque;
    int expected;
  };
  // The margin has to absorb rounding errors without swallowing real fractions: 0.55 + 1e-8 of 100
  // is 55.000001 and needs 56, so at 55 the margin must stay below 0.000001.
  const std::vector<Case> cases = {
      {0.55, 100, 55},      {0.56, 100, 56},        {0.07, 100, 7},      {0.14, 100, 14},      {0.28, 100, 28},
      {0.55, 400, 220},     {0.14, 50, 7},          {0.07, 10000, 700},  {0.81, 10000, 8100},  {0.7, 10, 7},
      {0.57, 100, 57},      {0.29, 100, 29},        {0.69, 10000, 6900}, {0.5500001, 100, 56}, {0.551, 100, 56},
      {0.5499999, 100, 55}, {0.55 + 1e-8, 100, 56},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::setprecision(17) << c.similarity << " of " << c.opaque << " = "
                                    << c.similarity * c.opaque);
    EXPECT_EQ(RequiredMatches(c.similarity, c.opaque), c.expected);
  }
}

// The same in a search: a picture of 100 pixels with 45 of them off is found at 0.55, not at 0.56.
TEST_P(PictureSearchTest, FiftyFiveOfAHundredPixelsPassAtFiftyFivePercent) {
  const Image picture = Noise(10, 10, 31);
  Image image = Noise(60, 40, 32);
  Paste(image, picture, 30, 20);
  // Spoils the first four rows and half of the fifth. The flipped top bit moves each channel by
  // 128, so these pixels stay wrong under the tolerance of 16 used below too.
  for (int i = 0; i < 45; ++i) image.At(30 + i % 10, 20 + i / 10) ^= 0x808080;
  EXPECT_EQ(Find(image, {0, 0, 59, 39}, {picture}, 0, 0.55), "0|30|20");
  EXPECT_EQ(Find(image, {0, 0, 59, 39}, {picture}, 0, 0.56), "none");
  EXPECT_EQ(Find(image, {0, 0, 59, 39}, {picture}, 0x101010, 0.55, 3), "0|30|20");
}

TEST(PictureCache, LoadsOnceAndAgainWhenTheFileChanges) {
  test::TempDir dir;
  const auto path = dir / "p.bmp";
  ASSERT_TRUE(WriteBmpFile(path, Image(2, 2, 0x112233)));
  PictureCache cache;
  const auto first = cache.Load(path);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache.Load(path), first) << "read once, then kept";

  ASSERT_TRUE(WriteBmpFile(path, Image(3, 1, 0x445566)));
  // Both writes may fall within one step of the file system's clock; two seconds more make the
  // change of time certain.
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(2));
  const auto second = cache.Load(path);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->image.width, 3);
  EXPECT_EQ(first->image.width, 2) << "a picture in use stays as it was";

  std::filesystem::remove(path);
  EXPECT_EQ(cache.Load(path), nullptr);
  ASSERT_TRUE(WriteFileAtomically(dir / "bad.bmp", "BM not really"));
  EXPECT_EQ(cache.Load(dir / "bad.bmp"), nullptr);
}

// A picture that cannot be found where the caller looks (larger than that) is nullptr, and
// that is no reason to forget it for a caller that looks at more.
TEST(PictureCache, APictureLargerThanTheSearchedAreaIsNotLoadedThere) {
  test::TempDir dir;
  const auto path = dir / "p.bmp";
  ASSERT_TRUE(WriteBmpFile(path, Noise(20, 10, 5)));
  PictureCache cache;
  struct Case {
    int max_width, max_height;
    bool loaded;
  };
  // The cases share one cache, so their order matters: 19x100 comes after a successful load and
  // must still be refused, and 1000x1000 must then succeed again. 0x0 is a real limit that nothing
  // fits, not a sign for "no limit".
  const std::vector<Case> cases = {
      {19, 10, false}, {20, 9, false}, {20, 10, true}, {19, 100, false}, {1000, 1000, true}, {0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.max_width << "x" << c.max_height);
    const auto picture = cache.Load(path, c.max_width, c.max_height);
    EXPECT_EQ(picture != nullptr, c.loaded);
  }
  std::filesystem::create_directories(dir / "folder.bmp");
  EXPECT_EQ(cache.Load(dir / "folder.bmp"), nullptr);
}

}  // namespace
}  // namespace qs
