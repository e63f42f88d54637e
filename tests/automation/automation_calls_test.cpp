/*
 * Checks the helper functions that sit between callers and the automation object, with a mock in
 * the object's place. The tests cover three things: how sizes and rectangles are joined into text,
 * which defaults replace zero or empty arguments before the call goes out, and how the answer
 * comes back. Strict mocks make a call with other arguments fail the test.
 */
#include "automation/automation_calls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/mock_automation.h"

namespace qs {
namespace {

using ::testing::_;
using ::testing::DoAll;
using ::testing::Return;
using ::testing::SetArgReferee;

TEST(AutomationCallsTest, ClientSizeAndRectAreJoinedAsCallersReadThem) {
  testing::StrictMock<MockAutomation> plugin;
  // The negative values show that numbers go into the text with their sign; the size is joined
  // with a colon, the rectangle with bars.
  EXPECT_CALL(plugin, GetClientSize(0x1000002u, _, _))
      .WillOnce(DoAll(SetArgReferee<1>(640), SetArgReferee<2>(-480), Return(1)));
  EXPECT_CALL(plugin, GetClientRect(0x1000002u, _, _, _, _))
      .WillOnce(
          DoAll(SetArgReferee<1>(-10), SetArgReferee<2>(20), SetArgReferee<3>(630), SetArgReferee<4>(500), Return(1)));
  EXPECT_EQ(ClientSizeText(plugin, 0x1000002u), "640:-480");
  EXPECT_EQ(ClientRectText(plugin, 0x1000002u), "-10|20|630|500");
}

TEST(AutomationCallsTest, FindColorEFillsDefaultsAndPassesTheResultThrough) {
  struct Case {
    int x2, y2;
    double similarity;
    int want_x2, want_y2;
    double want_similarity;
    std::string result;
  };
  // Each row gives the arguments passed in, those the plugin must receive, and its answer. A
  // similarity within 1e-7 of zero on either side becomes 1.0, while 0.0000002 goes through as it
  // is. The odd answers, such as an empty text, show that the result is not parsed or tidied.
  const std::vector<Case> cases = {
      {0, 0, 0.0, 2000, 2000, 1.0, "5|6"},
      {300, 0, 0.00000005, 300, 2000, 1.0, "-1|-1"},
      {0, 400, -0.0000001, 2000, 400, 1.0, " 7|8.5"},  // the border of "about zero" still counts
      {-1, 1, 0.0000002, -1, 1, 0.0000002, "1|1"},     // only an exact 0 edge is "the whole screen"
      {50, 60, 0.85, 50, 60, 0.85, "50|60"},
      {50, 60, -0.5, 50, 60, -0.5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x2=" << c.x2 << " y2=" << c.y2 << " similarity=" << c.similarity);
    // A fresh mock for each row, so its expectation is checked when the row ends and cannot be met
    // by a later one.
    testing::StrictMock<MockAutomation> plugin;
    EXPECT_CALL(plugin, FindColorE(3, 4, c.want_x2, c.want_y2, "00FF00", c.want_similarity, 2))
        .WillOnce(Return(c.result));
    EXPECT_EQ(FindColorECall(plugin, 3, 4, c.x2, c.y2, "00FF00", c.similarity, 2), c.result);
  }
}

TEST(AutomationCallsTest, FindPictureFillsDefaults) {
  struct Case {
    int x2, y2;
    std::string tolerance;
    double similarity;
    int want_x2, want_y2;
    std::string want_tolerance;
    double want_similarity;
  };
  // Here a similarity of about zero becomes 0.7, not the 1.0 of the colour search, and an empty
  // tolerance becomes "000000". Each edge is replaced on its own: 800 and 0 go out as 800 and
  // 2000.
  const std::vector<Case> cases = {
      {0, 0, "", 0.0, 2000, 2000, "000000", 0.7},
      {800, 0, "202020", 0.00000009, 800, 2000, "202020", 0.7},
      {0, 600, "", 0.9, 2000, 600, "000000", 0.9},
      {800, 600, "0A0A0A", 0.0000002, 800, 600, "0A0A0A", 0.0000002},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x2=" << c.x2 << " y2=" << c.y2 << " tolerance=\"" << c.tolerance
                                    << "\" similarity=" << c.similarity);
    testing::StrictMock<MockAutomation> plugin;
    EXPECT_CALL(plugin, FindPicture(1, 2, c.want_x2, c.want_y2, "a.bmp|b.bmp", c.want_tolerance, c.want_similarity, 0))
        .WillOnce(Return(std::nullopt));
    EXPECT_EQ(FindPictureCall(plugin, 1, 2, c.x2, c.y2, "a.bmp|b.bmp", c.tolerance, c.similarity, 0), std::nullopt);
  }
}

// The answer the program's steps and monitors act on: the place clamped like every coordinate,
// so that an offset added to it stays in range; the text form for those that log it.
TEST(AutomationCallsTest, FindPictureClampsThePlaceAndItsTextFormReadsAsBefore) {
  struct Case {
    std::optional<FoundPicture> answer;
    std::optional<FoundPicture> expected;
    const char* text;
  };
  // The last row goes past both ends of the 16-bit range: the largest int comes back as 32767 and
  // the smallest as -32768. The index in front is left alone.
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt, "-1|-1|-1"},
      {FoundPicture{0, 12, 34}, FoundPicture{0, 12, 34}, "0|12|34"},
      {FoundPicture{2, -5, 0}, FoundPicture{2, -5, 0}, "2|-5|0"},
      {FoundPicture{1, 2147483647, -2147483647 - 1}, FoundPicture{1, 32767, -32768}, "1|32767|-32768"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testing::NiceMock<MockAutomation> plugin;
    // Set without argument matchers, so the answer is given whatever defaults the helper fills in.
    ON_CALL(plugin, FindPicture).WillByDefault(Return(c.answer));
    const std::optional<FoundPicture> found = FindPictureCall(plugin, 0, 0, 0, 0, "a.bmp", "", 0.0, 0);
    EXPECT_EQ(found, c.expected);
    EXPECT_EQ(FoundPictureText(found), c.text);
    // The plugin's own text form is expected unclamped: for the last row it holds 2147483647 where
    // the helper's text has 32767.
    EXPECT_EQ(plugin.FindPicE(0, 0, 0, 0, "a.bmp", "", 0.0, 0), FoundPictureText(c.answer));
  }
}

}  // namespace
}  // namespace qs
