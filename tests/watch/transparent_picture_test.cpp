// The transparent picture: which colours count as the clicked one, the progress text, the
// board it is drawn on, and what one pass draws.
#include "watch/transparent_picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace qs::transparent {
namespace {

// A channel compares as the smaller value divided by the larger, and all three must reach the
// similarity. 0x102030 against 0x102031 misses at 1.0 because blue is 48/49. In the last pair
// 180/200 is 0.9, while a blue of 179 gives 0.895. Equal non-zero channels give 1, which is too
// little for 1.5.
TEST(TransparentPictureTest, EachChannelMustReachTheSimilarity) {
  struct Case {
    std::uint32_t pixel;
    std::uint32_t clicked;
    double similarity;
    bool matches;
  };
  const std::vector<Case> cases = {
      {0x102030, 0x102030, 1.0, true},   {0x102030, 0x102031, 1.0, false},
      {0x000000, 0x000000, 5.0, true},  // 0 in both matches whatever the similarity
      {0x00FF00, 0x00FF00, 1.5, false},  {0x000000, 0x010101, 0.0000001, true},
      {0x000000, 0x010101, 0.01, false},  // 0 against non-zero: only a similarity near 0
      {0x645000, 0x504000, 0.8, true},    // 80/100 and 64/80 are 0.8 exactly
      {0x645000, 0x4F4000, 0.8, false},   // 79/100
      {0xC8C8C8, 0xB4B4B4, 0.9, true},   {0xC8C8C8, 0xB4B4B3, 0.9, false},  // blue alone misses
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Matches(c.pixel, c.clicked, c.similarity), c.matches)
        << std::hex << c.pixel << " " << c.clicked << " " << c.similarity;
  }
}

// Fixes the order of the arithmetic too: multiplying before dividing would give 29 for the first
// case instead of 28.
TEST(TransparentPictureTest, ProgressIsRoundedDown) {
  EXPECT_EQ(ProgressText(29, 100), "已完成:28%") << "29 / 100 * 100 is just below 29 in doubles";
  EXPECT_EQ(ProgressText(1, 3), "已完成:33%");
  EXPECT_EQ(ProgressText(2400, 2400), "已完成:100%");
  EXPECT_EQ(ProgressText(0, 2400), "已完成:0%");
}

// Each side is capped at 150 and then gets 3 more: 60 x 40 becomes 63 x 43, while 200 and 151 both
// become 153.
TEST(TransparentPictureTest, TheBoardHasAMarginAndKeepsEarlierColoursOnlyWhenAsked) {
  EXPECT_EQ(Board(std::nullopt, 60, 40, kGreen, false).width, 63);
  EXPECT_EQ(Board(std::nullopt, 60, 40, kGreen, false).height, 43);
  EXPECT_EQ(Board(std::nullopt, 200, 151, kGreen, false).width, 153);
  EXPECT_EQ(Board(std::nullopt, 200, 151, kGreen, false).height, 153);

  Image earlier(10, 10, kBlack);
  earlier.At(3, 4) = 0x123456;
  // The new board is 23 x 8 and the earlier one 10 x 10, so (3, 4) lies in both, while (15, 2)
  // lies right of the earlier one.
  const Image kept = Board(earlier, 20, 5, kBlue, true);
  EXPECT_EQ(kept.At(3, 4), 0x123456u);
  EXPECT_EQ(kept.At(15, 2), kBlue) << "new area has the background";
  EXPECT_EQ(Board(earlier, 20, 5, kBlue, false).At(3, 4), kBlue);
}

// The coloured pixels sit in the first and last corner of the capture, so a wrong shift or a row
// or column left out shows up at (1, 1) or (60, 40).
TEST(TransparentPictureTest, OnlyMatchingPixelsAreCopiedOneInsideTheMargin) {
  Image capture(60, 40, 0x808080);
  capture.At(0, 0) = 0xFF0000;
  capture.At(59, 39) = 0xFF0000;
  capture.At(10, 5) = 0xFE0000;
  Image board = Board(std::nullopt, 60, 40, kGreen, false);
  std::vector<std::string> progress;
  int rows = 0;
  const Job job{
      capture,        60, 40, 0xFF0000, [] { return 1.0; }, [&](const std::string& text) { progress.push_back(text); },
      [&] { ++rows; }};
  EXPECT_TRUE(Draw(job, board, {}));
  EXPECT_EQ(board.At(1, 1), 0xFF0000u);
  EXPECT_EQ(board.At(60, 40), 0xFF0000u);
  EXPECT_EQ(board.At(11, 6), kGreen) << "one step off is not the colour at 1.0";
  EXPECT_EQ(board.At(0, 0), kGreen);
  EXPECT_EQ(board.At(62, 42), kGreen);
  EXPECT_EQ(rows, 40);
  // Forty rows alone could give at most 41 different percentages, so progress has to be counted
  // within the rows as well.
  EXPECT_EQ(progress.size(), 102u) << "0% to 100%, each once, then the final 100% once more";
  EXPECT_EQ(progress.back(), "已完成:100%");

  // A lower similarity, read while drawing, takes the near colour too.
  const Job near{capture, 60, 40, 0xFF0000, [] { return 0.99; }, nullptr, nullptr};
  // 0xFE against 0xFF is 254/255, about 0.996, which reaches 0.99. This job has no progress or row
  // callback, and it draws on the board of the first pass.
  EXPECT_TRUE(Draw(near, board, {}));
  EXPECT_EQ(board.At(11, 6), 0xFE0000u);
}

// The stop is requested from the row callback after the third row. That is capture row 2, drawn on
// board row 3, so its last pixel (20, 3) is there, while (1, 4), the first of the next row, still
// has the background.
TEST(TransparentPictureTest, AStoppedPassKeepsWhatItDrew) {
  Image capture(20, 20, 0xFF0000);
  Image board = Board(std::nullopt, 20, 20, kBlack, false);
  std::stop_source stop;
  int rows = 0;
  const Job job{capture,
                20,
                20,
                0xFF0000,
                [] { return 1.0; },
                nullptr,
                [&] {
                  if (++rows == 3) stop.request_stop();
                }};
  EXPECT_FALSE(Draw(job, board, stop.get_token()));
  EXPECT_EQ(board.At(20, 3), 0xFF0000u);
  EXPECT_EQ(board.At(1, 4), kBlack);
}

}  // namespace
}  // namespace qs::transparent
