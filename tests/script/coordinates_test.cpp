/*
 * Pins how numbers in script text become screen coordinates: reading saturates to -32768..32767,
 * adding an offset cannot overflow, and parsed lines carry the clamped values. Mouse offsets and
 * jump targets are the exception, since they keep the full int range.
 */
#include "script/coordinates.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <variant>
#include <vector>

#include "script/script_line.h"

namespace qs {
namespace {

TEST(Coordinates, ReadSaturatingAndClampToTheSixteenBitRange) {
  struct Case {
    std::string text;
    int value;
  };
  // The pairs around each limit show the last value kept and the first one clamped. Text is read
  // as far as it is a number, so "12.9px" gives 12 with its fraction dropped, and text without a
  // number gives 0.
  const std::vector<Case> cases = {
      {"0", 0},
      {"-1", -1},
      {"32767", 32767},
      {"32768", 32767},
      {"-32768", -32768},
      {"-32769", -32768},
      {"2147483647", 32767},
      {"-2147483648", -32768},
      {"99999999999999999999999", 32767},
      {"-1e300", -32768},
      {"1e999", 32767},
      {"12.9px", 12},
      {"abc", 0},
      {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadCoordinate(c.text), c.value);
  }
}

TEST(Coordinates, OffsetsNeverOverflow) {
  struct Case {
    int base, offset, sum;
  };
  // The clamp applies to the sum, not to the offset: 100 + INT_MIN gives -32768, whereas an offset
  // clamped first would give 100 - 32768 = -32668. An int sum would overflow for 100 + INT_MAX.
  const std::vector<Case> cases = {
      {100, 10, 110},
      {-1, 10, 9},
      {32767, 1, 32767},
      {-32768, -1, -32768},
      {100, INT_MAX, 32767},
      {100, INT_MIN, -32768},
      {INT_MAX, INT_MAX, 32767},
      {INT_MIN, INT_MIN, -32768},
      {INT_MAX, INT_MIN, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.base) + "+" + std::to_string(c.offset));
    EXPECT_EQ(OffsetCoordinate(c.base, c.offset), c.sum);
  }
}

// Every coordinate a line carries goes through the same clamp.
TEST(Coordinates, LinesCarryClampedCoordinates) {
  const auto move = std::get<MoveOperand>(ParseScriptLine("移动:2147483647,-99999999999").parsed);
  EXPECT_EQ(move.x, 32767);
  EXPECT_EQ(move.y, -32768);
  EXPECT_EQ(move.text, "2147483647,-99999999999") << "the log shows the line as written";

  const auto check =
      std::get<ColourCheckOperand>(ParseScriptLine("颜色判断:2147483647,-2147483648|FFFFFF|满足|跳转到|1").parsed);
  EXPECT_EQ(check.point.x, 32767);
  EXPECT_EQ(check.point.y, -32768);

  // All four corners are out of range, one of them in exponent form, and each ends at the nearer
  // limit.
  const auto find = std::get<FindPictureOperand>(
      ParseScriptLine(
          "寻找图片:(a.bmp)|-2147483648,-40000,1e30,40000|0.9|找到|鼠标操作|左键单击(偏移2147483647,-2147483648)")
          .parsed);
  EXPECT_EQ(std::vector<int>({find.x1, find.y1, find.x2, find.y2}), std::vector<int>({-32768, -32768, 32767, 32767}));
  EXPECT_EQ(find.mouse.dx, INT_MAX) << "offsets are clamped after they are added";
  EXPECT_EQ(find.mouse.dy, INT_MIN);

  // A target line is a row number, not a coordinate, so it saturates at the int limits instead.
  EXPECT_EQ(
      std::get<ColourCheckOperand>(ParseScriptLine("颜色判断:1,1|FFFFFF|满足|跳转到|-2147483648").parsed).target_line,
      INT_MIN);
  EXPECT_EQ(std::get<FindPictureOperand>(ParseScriptLine("寻找图片:(a.bmp)|0,0,1,1|0.9|找到|跳转到|9e99行").parsed)
                .target_line,
            INT_MAX);
}

}  // namespace
}  // namespace qs
