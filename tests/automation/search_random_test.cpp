// The fast searches against the reference on generated cases, with the AVX2 inner loops and
// with the plain ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "automation/search/colour_search.h"
#include "automation/search/frame_change.h"
#include "automation/search/picture_scan.h"
#include "automation/search/picture_search.h"
#include "automation/search/search_kernels.h"
#include "reference_search.h"

namespace qs {
namespace {

class SearchRandomTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override { search_kernels::AllowAvx2(GetParam()); }
  void TearDown() override {
    search_kernels::AllowAvx2(true);
    ShareEverySearch(false);
  }

  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  std::uint32_t AnyColour() { return static_cast<std::uint32_t>(Uniform(0, 0xFFFFFF)); }

  // Noise, a few colours (many near misses), a smooth gradient, or blocks of one colour.
  Image RandomImage(int width, int height) {
    Image image(width, height);
    const int style = Uniform(0, 3);
    const std::vector<std::uint32_t> few = {AnyColour(), AnyColour(), AnyColour(), AnyColour()};
    const std::uint32_t block = AnyColour();
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        std::uint32_t& pixel = image.At(x, y);
        switch (style) {
          case 0:
            pixel = AnyColour();
            break;
          case 1:
            pixel = few[static_cast<std::size_t>(Uniform(0, 3))];
            break;
          case 2: {
            const auto level = static_cast<std::uint32_t>((x * 9 + y * 5 + Uniform(0, 6)) & 0xFF);
            pixel = level << 16 | (255 - level) << 8 | (level / 2);
            break;
          }
          default:
            pixel = (x / 7 + y / 5) % 3 == 0 ? block : few[static_cast<std::size_t>((x / 7) % 4)];
            break;
        }
      }
    }
    return image;
  }

  // Changes `count` pixels by up to `amount` on each channel.
  void AddNoise(Image& image, int count, int amount) {
    for (int i = 0; i < count && !image.Empty(); ++i) {
      std::uint32_t& pixel = image.At(Uniform(0, image.width - 1), Uniform(0, image.height - 1));
      std::uint32_t changed = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        const int channel = std::clamp(static_cast<int>(pixel >> shift & 0xFFu) + Uniform(-amount, amount), 0, 255);
        changed |= static_cast<std::uint32_t>(channel) << shift;
      }
      pixel = changed;
    }
  }

  // One picture searched for as the reference does; `found` counts the answers found.
  static void ExpectAsTheReference(PictureSearcher& searcher, const Image& image, SearchRect region,
                                   const Image& picture, std::uint32_t tolerance, double similarity, int direction,
                                   int case_number, int& found) {
    const auto expected = reference::FindPicture(image, region, {picture}, tolerance, similarity, direction);
    const auto actual = searcher.Find(image, region, {PreparePicture(picture)}, tolerance, similarity, direction);
    ASSERT_EQ(actual.has_value(), expected.has_value()) << "case " << case_number;
    if (expected) {
      ++found;
      ASSERT_EQ(actual->x, expected->x) << "case " << case_number;
      ASSERT_EQ(actual->y, expected->y) << "case " << case_number;
    }
  }

  std::mt19937 rng_{12345};
};

TEST_P(SearchRandomTest, PictureSearchAgreesWithTheReference) {
  PictureSearcher searcher;  // one for all cases: its buffers are reused from case to case
  const std::vector<double> similarities = {1.0, 1.0, 0.95, 0.9, 0.9, 0.8, 0.6, 0.0};
  const std::vector<std::uint32_t> tolerances = {0, 0x202020, 0x202020, 0x051A00, 0x000001};
  int found = 0;
  const int cases = 5000;
  for (int c = 0; c < cases; ++c) {
    const int width = Uniform(1, c % 10 == 0 ? 140 : 70);
    const int height = Uniform(1, 40);
    Image image = RandomImage(width, height);

    std::vector<Image> pictures(static_cast<std::size_t>(Uniform(1, 3)));
    for (Image& picture : pictures) {
      const int kind = Uniform(0, 9);
      if (kind == 0) continue;  // empty: never found
      const int pw = Uniform(1, 12);
      const int ph = Uniform(1, 10);
      if (kind <= 2 || pw > width || ph > height) {  // made up: most likely absent
        picture = RandomImage(pw, ph);
        continue;
      }
      // Cut from the image, perhaps made transparent, perhaps noisy.
      const int px = Uniform(0, width - pw);
      const int py = Uniform(0, height - ph);
      picture = Image(pw, ph);
      for (int y = 0; y < ph; ++y) {
        for (int x = 0; x < pw; ++x) picture.At(x, y) = image.At(px + x, py + y);
      }
      if (Uniform(0, 2) == 0) {
        const std::uint32_t key = AnyColour();
        for (const auto& [x, y] : {std::pair{0, 0}, {pw - 1, 0}, {0, ph - 1}, {pw - 1, ph - 1}}) picture.At(x, y) = key;
        for (int i = Uniform(0, pw * ph / 2); i > 0; --i) picture.At(Uniform(0, pw - 1), Uniform(0, ph - 1)) = key;
      }
      if (Uniform(0, 1) == 0) AddNoise(picture, Uniform(0, pw * ph / 4), Uniform(1, 60));
    }
    if (Uniform(0, 3) == 0) AddNoise(image, Uniform(0, width * height / 8), 40);

    SearchRect region{Uniform(-3, 0), Uniform(-3, 0), Uniform(width - 1, width + 3), Uniform(height - 1, height + 3)};
    if (Uniform(0, 1) == 0) {
      region = {Uniform(-3, width / 2), Uniform(-3, height / 2), Uniform(width / 3, width + 3),
                Uniform(height / 3, height + 3)};
    }
    if (Uniform(0, 19) == 0) region = {width + 1, 0, width + 5, height};  // wholly outside
    const std::uint32_t tolerance = tolerances[static_cast<std::size_t>(Uniform(0, 4))];
    const double similarity = similarities[static_cast<std::size_t>(Uniform(0, 7))];
    const int direction = Uniform(0, 4);  // 4 scans as 0

    std::vector<std::shared_ptr<const Picture>> prepared;
    for (const Image& picture : pictures) prepared.push_back(PreparePicture(picture));
    if (Uniform(0, 9) == 0) prepared.insert(prepared.begin(), nullptr);
    std::vector<Image> reference_pictures;
    for (const auto& picture : prepared) reference_pictures.push_back(picture ? picture->image : Image());

    const auto expected = reference::FindPicture(image, region, reference_pictures, tolerance, similarity, direction);
    const auto actual = searcher.Find(image, region, prepared, tolerance, similarity, direction);
    ASSERT_EQ(actual.has_value(), expected.has_value()) << "case " << c;
    if (expected) {
      ++found;
      ASSERT_EQ(actual->index, expected->index) << "case " << c;
      ASSERT_EQ(actual->x, expected->x) << "case " << c;
      ASSERT_EQ(actual->y, expected->y) << "case " << c;
    }
  }
  // Both outcomes must be well represented for the comparison to mean something.
  EXPECT_GT(found, cases / 3);
  EXPECT_LT(found, cases * 9 / 10);
}

TEST_P(SearchRandomTest, PlantedPicturesAreFoundWhereTheReferenceFindsThem) {
  // Bigger pictures planted into noise at and beside the region's edges, as a monitor sees them.
  PictureSearcher searcher;
  int found = 0;
  const int cases = 300;
  for (int c = 0; c < cases; ++c) {
    const int width = Uniform(40, 120);
    const int height = Uniform(30, 60);
    Image image = RandomImage(width, height);
    const int pw = Uniform(8, 24);
    const int ph = Uniform(8, 24);
    Image picture = RandomImage(pw, ph);
    const bool transparent = Uniform(0, 1) == 0;
    const std::uint32_t key = AnyColour();
    if (transparent) {
      for (int y = 0; y < ph; ++y) {
        for (int x = 0; x < pw; ++x) {
          if (x == 0 || y == 0 || x == pw - 1 || y == ph - 1 || Uniform(0, 3) == 0) picture.At(x, y) = key;
        }
      }
    }
    const int at_x = Uniform(0, width - pw);
    const int at_y = Uniform(0, height - ph);
    for (int y = 0; y < ph; ++y) {
      for (int x = 0; x < pw; ++x) {
        if (!transparent || picture.At(x, y) != key) image.At(at_x + x, at_y + y) = picture.At(x, y);
      }
    }
    AddNoise(image, Uniform(0, pw * ph / 8), Uniform(10, 80));
    // The region starts at the picture, or one pixel inside it, or ends exactly at it.
    const int edge = Uniform(0, 3);
    SearchRect region{0, 0, width - 1, height - 1};
    if (edge == 0) region = {at_x, at_y, width - 1, height - 1};
    if (edge == 1) region = {at_x + 1, at_y, width - 1, height - 1};
    if (edge == 2) region = {0, 0, at_x + pw - 1, at_y + ph - 1};
    const std::uint32_t tolerance = Uniform(0, 1) == 0 ? 0 : 0x202020;
    const double similarity = std::vector<double>{1.0, 0.9, 0.8}[static_cast<std::size_t>(Uniform(0, 2))];
    const int direction = Uniform(0, 3);

    ASSERT_NO_FATAL_FAILURE(
        ExpectAsTheReference(searcher, image, region, picture, tolerance, similarity, direction, c, found));
  }
  EXPECT_GT(found, cases / 2);
}

// Fuzzy searches of whole screens of blocks (where the cheap bounds on a position's misses
// rule most positions out), with the planted picture missing exactly as often as allowed or
// once more; half of them shared among the cores however small.
TEST_P(SearchRandomTest, LargeFuzzySearchesAgreeWithTheReference) {
  PictureSearcher searcher;
  int found = 0;
  const int cases = 24;
  for (int c = 0; c < cases; ++c) {
    const int width = Uniform(300, 360);
    const int height = Uniform(240, 280);
    Image image(width, height);
    const int block = Uniform(6, 16);
    std::vector<std::uint32_t> blocks(static_cast<std::size_t>((width / block + 1) * (height / block + 1)));
    for (std::uint32_t& colour : blocks) colour = AnyColour();
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        image.At(x, y) = blocks[static_cast<std::size_t>((y / block) * (width / block + 1) + x / block)] ^
                         static_cast<std::uint32_t>(Uniform(0, 7) * 0x010101);
      }
    }
    const int pw = Uniform(16, 48);
    const int ph = Uniform(16, 48);
    Image picture = c % 2 == 0 ? RandomImage(pw, ph) : Image(pw, ph);
    if (c % 2 == 1) {  // cut from the screen: near copies of it lie beside it
      const int cx = Uniform(0, width - pw);
      const int cy = Uniform(0, height - ph);
      for (int y = 0; y < ph; ++y) {
        for (int x = 0; x < pw; ++x) picture.At(x, y) = image.At(cx + x, cy + y);
      }
    }
    const double similarity = std::vector<double>{0.9, 0.8, 0.7}[static_cast<std::size_t>(c % 3)];
    const std::uint32_t tolerance = Uniform(0, 1) == 0 ? 0x202020 : 0x101010;
    const int allowed = pw * ph - RequiredMatches(similarity, pw * ph);
    const int at_x = Uniform(0, width - pw);
    const int at_y = Uniform(0, height - ph);
    for (int y = 0; y < ph; ++y) {
      for (int x = 0; x < pw; ++x) image.At(at_x + x, at_y + y) = picture.At(x, y);
    }
    // The planted copy misses `allowed` pixels, or one more: each one far from the picture's.
    std::vector<int> order(static_cast<std::size_t>(pw * ph));
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::shuffle(order.begin(), order.end(), rng_);
    const int misses = allowed + (c / 3) % 2;
    ShareEverySearch(c % 4 >= 2);
    for (int i = 0; i < misses; ++i) {
      const int x = order[static_cast<std::size_t>(i)] % pw;
      const int y = order[static_cast<std::size_t>(i)] / pw;
      image.At(at_x + x, at_y + y) = picture.At(x, y) ^ 0x808080u;
    }
    const SearchRect region{0, 0, width - 1, height - 1};
    const int direction = Uniform(0, 3);
    ASSERT_NO_FATAL_FAILURE(
        ExpectAsTheReference(searcher, image, region, picture, tolerance, similarity, direction, c, found));
  }
  EXPECT_GE(found, cases / 3);
}

// A monitor's searches, frame after frame: each frame is the one before with a part changed
// (nothing, noise, a copy of a picture planted or wiped out, near the last answer or far from
// it), and the searcher, told how each frame follows the one before, answers as a search
// from scratch does. Some frames are not searched, so that changes add up between searches.
TEST_P(SearchRandomTest, FramesThatFollowOneAnotherAnswerAsASearchFromScratch) {
  int found = 0;
  int searches = 0;
  const int sequences = 300;
  for (int c = 0; c < sequences; ++c) {
    PictureSearcher searcher;
    const int width = Uniform(40, 110);
    const int height = Uniform(30, 70);
    Image image = RandomImage(width, height);
    std::vector<Image> pictures(static_cast<std::size_t>(Uniform(1, 2)));
    for (Image& picture : pictures) {
      const int pw = Uniform(3, 14);
      const int ph = Uniform(3, 12);
      picture = RandomImage(pw, ph);
      if (Uniform(0, 2) == 0) {
        const std::uint32_t key = AnyColour();
        for (const auto& [x, y] : {std::pair{0, 0}, {pw - 1, 0}, {0, ph - 1}, {pw - 1, ph - 1}}) picture.At(x, y) = key;
      }
    }
    // Copies of a picture: some a little off, so that the refinement near a first hit
    // matters; some with one edge (a column or a row) wrong, to be put right by a later frame,
    // so that a change of one edge of a copy alone decides whether it is found.
    struct Edge {
      int x, y, width, height;
      Image pixels;
    };
    std::vector<Edge> wrong_edges;
    const auto plant = [&](int x, int y) {
      const Image& picture = pictures[static_cast<std::size_t>(Uniform(0, static_cast<int>(pictures.size()) - 1))];
      const bool off = Uniform(0, 2) == 0;
      for (int py = 0; py < picture.height; ++py) {
        for (int px = 0; px < picture.width; ++px) {
          if (x + px < 0 || y + py < 0 || x + px >= width || y + py >= height) continue;
          image.At(x + px, y + py) = off && Uniform(0, 9) == 0 ? AnyColour() : picture.At(px, py);
        }
      }
      if (Uniform(0, 1) == 0) return;
      const int side = Uniform(0, 3);
      Edge edge{side == 1 ? x + picture.width - 1 : x, side == 3 ? y + picture.height - 1 : y,
                side < 2 ? 1 : picture.width, side < 2 ? picture.height : 1, Image()};
      edge.pixels = Image(edge.width, edge.height);
      for (int py = 0; py < edge.height; ++py) {
        for (int px = 0; px < edge.width; ++px) {
          const int ix = edge.x + px;
          const int iy = edge.y + py;
          if (ix < 0 || iy < 0 || ix >= width || iy >= height) continue;
          edge.pixels.At(px, py) = image.At(ix, iy);
          image.At(ix, iy) = AnyColour();
        }
      }
      wrong_edges.push_back(std::move(edge));
    };
    const auto plant_anywhere = [&] { plant(Uniform(-2, width - 3), Uniform(-2, height - 3)); };
    for (int i = Uniform(0, 3); i > 0; --i) plant_anywhere();
    std::vector<std::shared_ptr<const Picture>> prepared;
    for (const Image& picture : pictures) prepared.push_back(PreparePicture(picture));

    SearchRect region{0, 0, width - 1, height - 1};
    if (Uniform(0, 2) == 0)
      region = {Uniform(-2, width / 3), Uniform(-2, height / 3), Uniform(width / 2, width + 2),
                Uniform(height / 2, height + 2)};
    const std::uint32_t tolerance = Uniform(0, 1) == 0 ? 0 : 0x202020;
    const double similarity = std::vector<double>{1.0, 0.9, 0.8, 0.6}[static_cast<std::size_t>(Uniform(0, 3))];
    const int direction = Uniform(0, 3);
    const bool upwards = direction == 1 || direction == 3;

    std::uint64_t frame = 1;
    Image before = image;
    std::optional<PictureMatch> last;  // the answer of the last search
    for (int step = 0; step < 14; ++step) {
      if (step > 0) {
        switch (Uniform(0, 7)) {
          case 0:
            break;  // the same pixels
          case 1:
            plant_anywhere();
            break;
          case 2:  // near the last answer: perhaps a better match there
            if (last) plant(last->x + Uniform(-7, 7), last->y + Uniform(-6, 6));
            break;
          case 3:  // before the last answer in scan order
            if (last) plant(Uniform(-2, width - 3), upwards ? Uniform(last->y + 1, height) : Uniform(-2, last->y - 1));
            break;
          case 4:
          case 5:  // an edge put right
            if (!wrong_edges.empty()) {
              const std::size_t which = static_cast<std::size_t>(Uniform(0, static_cast<int>(wrong_edges.size()) - 1));
              const Edge& edge = wrong_edges[which];
              for (int py = 0; py < edge.height; ++py) {
                for (int px = 0; px < edge.width; ++px) {
                  const int ix = edge.x + px;
                  const int iy = edge.y + py;
                  if (ix >= 0 && iy >= 0 && ix < width && iy < height) image.At(ix, iy) = edge.pixels.At(px, py);
                }
              }
              wrong_edges.erase(wrong_edges.begin() + static_cast<std::ptrdiff_t>(which));
            }
            break;
          case 6: {  // a patch of noise, perhaps over the last answer
            const int x = Uniform(0, width - 1);
            const int y = Uniform(0, height - 1);
            const int w = Uniform(1, 12);
            const int h = Uniform(1, 10);
            for (int py = y; py < std::min(height, y + h); ++py) {
              for (int px = x; px < std::min(width, x + w); ++px) image.At(px, py) = AnyColour();
            }
            break;
          }
          default:
            image.At(Uniform(0, width - 1), Uniform(0, height - 1)) = AnyColour();
            break;
        }
        const FrameChange change = Uniform(0, 15) == 0 ? FrameChange{} : CompareFrames(before, image);
        searcher.FrameFollows(frame, frame + 1, change);
        ++frame;
        before = image;
      }
      if (step > 0 && Uniform(0, 3) == 0) continue;  // not searched in this frame
      std::vector<Image> reference_pictures;
      for (const auto& picture : prepared) reference_pictures.push_back(picture->image);
      const auto expected = reference::FindPicture(image, region, reference_pictures, tolerance, similarity, direction);
      const auto actual = searcher.Find(image, region, prepared, tolerance, similarity, direction, frame);
      ++searches;
      last = expected;
      ASSERT_EQ(actual.has_value(), expected.has_value()) << "sequence " << c << " step " << step;
      if (expected) {
        ++found;
        ASSERT_EQ(actual->index, expected->index) << "sequence " << c << " step " << step;
        ASSERT_EQ(actual->x, expected->x) << "sequence " << c << " step " << step;
        ASSERT_EQ(actual->y, expected->y) << "sequence " << c << " step " << step;
      }
    }
  }
  EXPECT_GT(found, searches / 4);
  EXPECT_LT(found, searches * 9 / 10);
}

TEST(FrameChangeTest, NamesTheSmallestRectangleHoldingEveryChange) {
  const Image before(7, 5, 0x102030);
  Image after = before;
  EXPECT_EQ(CompareFrames(before, after).kind, FrameChange::Kind::kNone);
  after.At(5, 1) = 0;
  after.At(2, 3) = 0;
  const FrameChange change = CompareFrames(before, after);
  EXPECT_EQ(change.kind, FrameChange::Kind::kArea);
  EXPECT_EQ(change.area, (SearchRect{2, 1, 5, 3}));
  EXPECT_EQ(CompareFrames(before, Image(5, 7, 0x102030)).kind, FrameChange::Kind::kUnknown);
  // One change after another covers both; an unknown one makes the whole unknown.
  const FrameChange corner{FrameChange::Kind::kArea, {0, 4, 0, 4}};
  EXPECT_EQ(Combined(change, corner).area, (SearchRect{0, 1, 5, 4}));
  EXPECT_EQ(Combined(FrameChange{FrameChange::Kind::kNone, {}}, corner).area, corner.area);
  EXPECT_EQ(Combined(change, FrameChange{}).kind, FrameChange::Kind::kUnknown);
}

TEST_P(SearchRandomTest, ColourSearchAgreesWithTheReference) {
  int found = 0;
  const int cases = 5000;
  for (int c = 0; c < cases; ++c) {
    const int width = Uniform(1, c % 10 == 0 ? 150 : 50);
    const int height = Uniform(1, 30);
    const Image image = RandomImage(width, height);
    const int pick = Uniform(0, 2);
    const std::uint32_t colour =
        pick == 0 ? AnyColour() : image.At(Uniform(0, width - 1), Uniform(0, height - 1)) ^ (pick == 1 ? 0 : 0x030201u);
    SearchRect region{Uniform(-3, 0), Uniform(-3, 0), Uniform(width - 1, width + 3), Uniform(height - 1, height + 3)};
    if (Uniform(0, 1) == 0)
      region = {Uniform(-3, width), Uniform(-3, height), Uniform(-1, width + 3), Uniform(-1, height + 3)};
    const double similarity =
        std::vector<double>{1.0, 0.99, 0.97, 0.9, 0.5, 0.0}[static_cast<std::size_t>(Uniform(0, 5))];
    const int direction = Uniform(0, 5);
    const auto expected = reference::FindColour(image, region, colour, similarity, direction);
    const auto actual = FindColour(image, region, colour, similarity, direction);
    ASSERT_EQ(actual, expected) << "case " << c << " direction " << direction;
    if (expected) ++found;
  }
  EXPECT_GT(found, cases / 3);
  EXPECT_LT(found, cases * 9 / 10);
}

INSTANTIATE_TEST_SUITE_P(Kernels, SearchRandomTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& param) { return param.param ? "Avx2" : "Plain"; });

}  // namespace
}  // namespace qs
