// The picture search against the reference on screens and pictures made to defeat its
// shortcuts (see adversarial_scenes.h), with the AVX2 inner loops and with the plain ones, on a
// small screen (one thread) and on one large enough to be shared among the cores.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "automation/adversarial_scenes.h"
#include "automation/search/picture_scan.h"
#include "automation/search/picture_search.h"
#include "automation/search/search_kernels.h"
#include "reference_search.h"

namespace qs {
namespace {

std::string PlaceText(const std::optional<PictureMatch>& match) {
  return match ? std::to_string(match->x) + "," + std::to_string(match->y) : "none";
}

struct Screen {
  int width;
  int height;
  int size;
  std::vector<int> directions;
  std::vector<double> similarities;  // besides the scene's own
};

class AdversarialSearchTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override { search_kernels::AllowAvx2(GetParam()); }
  void TearDown() override {
    search_kernels::AllowAvx2(true);
    ShareEverySearch(false);
  }

  // The reference's answers do not depend on the kernels: worked out once for both runs.
  static std::string Expected(const std::string& key, const adversarial::Scene& scene, double similarity,
                              int direction) {
    static std::map<std::string, std::string> answers;
    auto found = answers.find(key);
    if (found == answers.end()) {
      const SearchRect everywhere{0, 0, scene.image.width - 1, scene.image.height - 1};
      found = answers
                  .emplace(key, PlaceText(reference::FindPicture(scene.image, everywhere, {scene.picture},
                                                                 scene.tolerance, similarity, direction)))
                  .first;
    }
    return found->second;
  }

  void AgreeOn(const Screen& screen) {
    PictureSearcher searcher;  // one for all: its buffers are reused from scene to scene
    int found = 0;
    int cases = 0;
    for (const adversarial::Scene& scene : adversarial::Scenes(screen.width, screen.height, screen.size)) {
      std::vector<double> similarities = screen.similarities;
      similarities.insert(similarities.begin(), scene.similarity);
      for (const double similarity : similarities) {
        for (const int direction : screen.directions) {
          const std::string key = std::to_string(screen.width) + "/" + scene.name + "/" + std::to_string(similarity) +
                                  "/" + std::to_string(direction);
          SCOPED_TRACE(key);
          const std::string expected = Expected(key, scene, similarity, direction);
          const SearchRect everywhere{0, 0, scene.image.width - 1, scene.image.height - 1};
          EXPECT_EQ(PlaceText(searcher.Find(scene.image, everywhere, {PreparePicture(scene.picture)}, scene.tolerance,
                                            similarity, direction)),
                    expected);
          ++cases;
          if (expected != "none") ++found;
        }
      }
    }
    // The pictures are planted: nearly every case has an answer to agree on.
    EXPECT_GT(found, cases * 3 / 4);
  }
};

TEST_P(AdversarialSearchTest, OnASmallScreenEveryDirectionAgreesWithTheReference) {
  AgreeOn({150, 60, 12, {0, 1, 2, 3}, {1.0, 0.8}});
}

TEST_P(AdversarialSearchTest, SharedAmongTheCoresTheAnswerIsTheSingleScans) {
  // Every search of more than one band of rows shared at once, however small.
  ShareEverySearch(true);
  LimitSearchThreads(0);
  if (SearchThreads() == 1) GTEST_SKIP() << "one core: nothing to share";
  AgreeOn({300, 250, 16, {0, 3}, {}});
  AgreeOn({150, 60, 12, {1, 2}, {0.8}});
}

TEST_P(AdversarialSearchTest, WhenManyBandsOfRowsHoldMatchesTheEarliestWins) {
  // Noise above and on the left, stripes below on the right: a scan downwards first meets
  // matches half-way, and from there every band of rows has some, late in its rows, so both
  // threads find one at about the same time after slow work on the noise; the earliest must
  // win however they are scheduled, so each search runs several times.
  ShareEverySearch(true);
  LimitSearchThreads(0);
  if (SearchThreads() == 1) GTEST_SKIP() << "one core: nothing to share";
  Image image(300, 250);
  std::uint32_t state = 7;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      state = state * 1664525u + 1013904223u;
      image.At(x, y) = y < 120 || x < 180 ? state >> 8 : (x % 2 == 0 ? 0x203040u : 0xD0C0B0u);
    }
  }
  Image picture(16, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) picture.At(x, y) = image.At(200 + x, 200 + y);
  }
  const SearchRect everywhere{0, 0, image.width - 1, image.height - 1};
  PictureSearcher searcher;
  for (const double similarity : {1.0, 0.5}) {
    for (const int direction : {0, 1, 2, 3}) {
      const std::string expected =
          PlaceText(reference::FindPicture(image, everywhere, {picture}, 0x101010, similarity, direction));
      for (int run = 0; run < 10; ++run) {
        EXPECT_EQ(
            PlaceText(searcher.Find(image, everywhere, {PreparePicture(picture)}, 0x101010, similarity, direction)),
            expected)
            << similarity << " " << direction;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, AdversarialSearchTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& param) { return param.param ? "Avx2" : "Plain"; });

}  // namespace
}  // namespace qs
