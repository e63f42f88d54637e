/*
 * Runs tables of text through ReadLeadingNumber and ReadTruncatedInt to fix how loosely written
 * numbers are read. Both take the longest leading decimal number and ignore what follows, and the
 * integer form then drops the fraction and clamps to the range of int.
 */
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace qs {
namespace {

// One text with the result expected from each of the two functions.
struct NumberCase {
  std::string text;
  double number;
  int truncated;
};

// An exponent counts when it has digits: "1e+2ms" gives 100, while "1e+" falls back to 1. "0x10"
// stops at the x and gives 0.
TEST(NumberText, ReadsTheLeadingDecimalNumber) {
  const std::vector<NumberCase> cases = {
      {"", 0, 0},          {"abc", 0, 0},     {"  12abc", 12, 12},  {"\t\n 7", 7, 7}, {"-5", -5, -5},
      {"+3", 3, 3},        {"1.9", 1.9, 1},   {"-1.9", -1.9, -1},   {".5", 0.5, 0},   {"5.", 5, 5},
      {"-.5x", -0.5, 0},   {".", 0, 0},       {"-", 0, 0},          {"+-3", 0, 0},    {"- 3", 0, 0},
      {"1e3", 1000, 1000}, {"2E-2", 0.02, 0}, {"1e+2ms", 100, 100}, {"1e", 1, 1},     {"1e+", 1, 1},
      {"1ex", 1, 1},       {"e5", 0, 0},      {"0x10", 0, 0},       {"inf", 0, 0},    {"nan", 0, 0},
      {"1,5", 1, 1},       {"12 34", 12, 12}, {"007", 7, 7},        {"1e-400", 0, 0}, {"0.000e999", 0, 0},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE("text: \"" + c.text + "\"");
    EXPECT_DOUBLE_EQ(ReadLeadingNumber(c.text), c.number);
    EXPECT_EQ(ReadTruncatedInt(c.text), c.truncated);
  }
}

// Converting a double outside the range of int is undefined behaviour in C++, so the clamp has to
// come before the cast.
TEST(NumberText, HugeValuesClampToTheIntRange) {
  const std::vector<NumberCase> cases = {
      {"2147483647", 2147483647.0, INT_MAX},
      {"2147483648", 2147483648.0, INT_MAX},
      {"-2147483648", -2147483648.0, INT_MIN},
      {"-2147483649", -2147483649.0, INT_MIN},
      {"99999999999999999999", 1e20, INT_MAX},
      {"1e300", 1e300, INT_MAX},
      {"-1e300", -1e300, INT_MIN},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE("text: \"" + c.text + "\"");
    EXPECT_DOUBLE_EQ(ReadLeadingNumber(c.text), c.number);
    EXPECT_EQ(ReadTruncatedInt(c.text), c.truncated);
  }
}

TEST(NumberText, BeyondDoubleRangeReadsAsInfinityAndClamps) {
  EXPECT_EQ(ReadLeadingNumber("1e999"), HUGE_VAL);
  EXPECT_EQ(ReadLeadingNumber("-1e999"), -HUGE_VAL);
  // The exponent alone does not decide: 0.001e312 is 1e309, above the largest double of about
  // 1.8e308, while 1000e-400 is 1e-397 and underflows to zero.
  EXPECT_EQ(ReadLeadingNumber("0.001e312"), HUGE_VAL);
  EXPECT_EQ(ReadLeadingNumber("1000e-400"), 0.0);
  EXPECT_EQ(ReadTruncatedInt("1e999"), INT_MAX);
  EXPECT_EQ(ReadTruncatedInt("-1e999"), INT_MIN);
  EXPECT_EQ(ReadTruncatedInt(std::string(400, '9')), INT_MAX);
}

}  // namespace
}  // namespace qs
