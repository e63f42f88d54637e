/*
 * Checks the clock text, first from fixed numbers and then from the current local time, where just
 * the shape and the ranges can be tested.
 */
#include "core/time_text.h"

#include <gtest/gtest.h>

#include <regex>

namespace qs {
namespace {

TEST(TimeText, WritesHourMinuteSecondWithoutLeadingZeros) {
  EXPECT_EQ(TimeText(9, 5, 7), "9时5分7秒");
  EXPECT_EQ(TimeText(0, 0, 5), "0时0分5秒");
  EXPECT_EQ(TimeText(23, 59, 10), "23时59分10秒");
}

TEST(TimeText, LocalTimeHasTheSameShape) {
  const std::string text = LocalTimeText();
  std::smatch match;
  ASSERT_TRUE(std::regex_match(text, match, std::regex("(\\d{1,2})时(\\d{1,2})分(\\d{1,2})秒"))) << text;
  EXPECT_LT(std::stoi(match[1]), 24);
  EXPECT_LT(std::stoi(match[2]), 60);
  // Seconds may reach 60, which the C library allows for a leap second.
  EXPECT_LT(std::stoi(match[3]), 61);
  for (std::size_t group = 1; group <= 3; ++group) {
    const std::string part = match[group];
    EXPECT_TRUE(part.size() == 1 || part.front() != '0') << text;
  }
}

}  // namespace
}  // namespace qs
