/*
 * Checks that one RefreshConditionRows call brings the controls of both condition groups, 找色 and
 * 找图, into line with their tick boxes.
 */
#include "watch/condition_rows.h"

#include <gtest/gtest.h>

#include "core/main_window_controls.h"

namespace qs::test {
namespace {

TEST(ConditionRowsTest, ATickedRowIsEnabledWithBlackLabelsAndAnUntickedOneGreyedOut) {
  ControlModel controls("主窗口", MainWindowControls());
  for (const char* what : {"找色", "找图"}) {
    // Rows 1 and 3 are ticked, 2 and 4 are not, so a refresh that treated all rows alike, or mixed
    // up neighbours, would fail.
    for (int n = 1; n <= 4; ++n)
      controls.SetChecked(std::string("选择框_") + what + "条件" + std::to_string(n), n % 2 == 1);
  }
  RefreshConditionRows(controls);
  for (const char* what : {"找色", "找图"}) {
    for (int n = 1; n <= 4; ++n) {
      SCOPED_TRACE(std::string(what) + std::to_string(n));
      const bool ticked = n % 2 == 1;
      const std::string digit = std::to_string(n);
      EXPECT_EQ(controls.Enabled(std::string("编辑框_") + what + "触发条件" + digit), ticked);
      EXPECT_EQ(controls.Enabled(std::string("组合框_") + what + "脚本单位" + digit), ticked);
      EXPECT_EQ(controls.Enabled(std::string("按钮_") + what + "条件脚本" + digit), ticked);
      EXPECT_TRUE(controls.Enabled(std::string("选择框_") + what + "条件" + digit)) << "the box itself stays usable";
      // The label colours are plain numbers: 0 is black, and 8421504 is 0x808080, a middle grey.
      EXPECT_EQ(controls.Colour(std::string("标签_") + what + "执行" + digit), ticked ? 0u : 8421504u);
      EXPECT_EQ(controls.Colour(std::string("标签_") + what + "循环" + digit), ticked ? 0u : 8421504u);
    }
  }
}

}  // namespace
}  // namespace qs::test
