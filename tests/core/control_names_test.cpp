// The condition-row builder and the tables agree both ways: every name it makes for a valid
// condition is a control of the main window, and every condition-row control of the tables is
// one it makes. A condition-row control is recognised by its shape (a kind, 找色 or 找图 and a
// final digit), typed here rather than taken from the builder.

#include "core/control_names.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <stdexcept>
#include <string>

#include "core/window_tables.h"

namespace qs {
namespace {

std::set<std::string> MainWindowNames() {
  std::set<std::string> names;
  for (const ControlSpec& spec : MainWindowSpec().controls) names.insert(spec.name);
  return names;
}

std::set<std::string> BuilderNames() {
  std::set<std::string> names;
  for (const control::MonitorPage monitor : control::kMonitorPages) {
    for (const control::ConditionPartName& piece : control::kConditionPartNames) {
      for (int n = 1; n <= control::kConditionCount; ++n)
        names.insert(control::ConditionControl(monitor, piece.part, n));
    }
  }
  return names;
}

TEST(ControlNamesTest, EveryConditionNameTheBuilderMakesIsInTheMainWindow) {
  const std::set<std::string> table = MainWindowNames();
  const std::set<std::string> built = BuilderNames();
  EXPECT_EQ(built.size(), 2u * 14u * 4u) << "two monitors, fourteen parts, four conditions, no name twice";
  for (const std::string& name : built) EXPECT_TRUE(table.contains(name)) << name;
}

TEST(ControlNamesTest, EveryConditionRowControlOfTheTablesComesFromTheBuilder) {
  const std::set<std::string> built = BuilderNames();
  const std::regex condition_row("(选择框|编辑框|组合框|标签|按钮)_(找色|找图).*[0-9]");
  int rows = 0;
  for (const WindowSpec* window : AllWindowSpecs()) {
    for (const ControlSpec& spec : window->controls) {
      if (!std::regex_match(spec.name, condition_row)) continue;
      ++rows;
      EXPECT_TRUE(built.contains(spec.name)) << window->id << ": " << spec.name;
    }
  }
  EXPECT_EQ(rows, 2 * 14 * 4);
}

TEST(ControlNamesTest, BuildsTheNamesTheSettingsFileAndTheScriptsKnow) {
  using control::ConditionPart;
  using control::MonitorPage;
  const struct {
    MonitorPage monitor;
    ConditionPart part;
    int n;
    const char* name;
  } cases[] = {
      {MonitorPage::kColour, ConditionPart::kTick, 1, "选择框_找色条件1"},
      {MonitorPage::kColour, ConditionPart::kOutcome, 2, "组合框_找色条件2"},
      {MonitorPage::kPicture, ConditionPart::kTrigger, 4, "编辑框_找图触发条件4"},
      {MonitorPage::kPicture, ConditionPart::kScriptBrowse, 3, "按钮_找图条件脚本3"},
      {MonitorPage::kColour, ConditionPart::kLoopLabel, 4, "标签_找色循环4"},
      {MonitorPage::kPicture, ConditionPart::kLoopAmount, 1, "编辑框_找图循环1"},
      {MonitorPage::kColour, ConditionPart::kLoopUnit, 2, "组合框_找色脚本单位2"},
  };
  for (const auto& c : cases) EXPECT_EQ(control::ConditionControl(c.monitor, c.part, c.n), c.name);
}

TEST(ControlNamesTest, RefusesAConditionNoTableHolds) {
  for (const int n : {0, -1, 5}) {
    EXPECT_THROW(control::ConditionControl(control::MonitorPage::kColour, control::ConditionPart::kTick, n),
                 std::out_of_range)
        << n;
  }
}

}  // namespace
}  // namespace qs
