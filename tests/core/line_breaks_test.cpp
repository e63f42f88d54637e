#include "core/line_breaks.h"

#include <gtest/gtest.h>

namespace qs {
namespace {

TEST(LineBreaksTest, OneLineTextOfPastedOrSetText) {
  struct Case {
    const char* text;
    const char* flat;
  };
  const Case cases[] = {
      {"甲\r\n乙", "甲 乙"},     // CR LF: one blank, not two
      {"甲\n乙", "甲 乙"},       // LF alone: a blank
      {"甲\r乙", "甲乙"},        // a lone CR is dropped
      {"\r\n\r\n", "  "},        // each break its own blank
      {"\n\r", " "},             // LF then a lone CR
      {"甲\r\r\n乙", "甲 乙"},   // a lone CR before a CR LF
      {"尾\r", "尾"},            // a CR at the very end
      {"没有换行", "没有换行"},  // untouched
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FlattenLineBreaks(c.text), c.flat) << c.text;
}

}  // namespace
}  // namespace qs
