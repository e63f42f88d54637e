// Every window holds exactly the controls its description names, each in its container:
// the expected lists below are typed from the window descriptions, not taken from the tables.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/control_names.h"
#include "core/window_tables.h"

namespace qs {
namespace {

// Controls that sit directly in `parent` (empty: the window), on `page` of it when it is a
// tab control.
struct Placed {
  // Matched exactly against the control's own parent name, so a control inside a group box is
  // listed under that box and not under the tab page the box sits on.
  std::string parent;
  // Pages count from 0. Under the window itself, a group box or any other parent that is not a tab
  // control this is -1, and the test compares it as it stands with the page in the table.
  int page;
  // The order is free, because the names end up in a multiset. A name typed twice counts twice,
  // though, and then upsets the comparison of sizes.
  std::vector<std::string> names;
};

// The fourteen controls of condition 1 of the find-colour group; the other conditions and the
// find-picture group follow the same pattern (digit 2 to 4, 找图 for 找色).
const std::vector<std::string> kColourCondition1 = {
    "选择框_找色条件1",     "编辑框_找色触发条件1", "组合框_找色条件1",   "标签_找色执行1",      "选择框_找色鼠标触发1",
    "组合框_找色鼠标触发1", "选择框_找色执行脚本1", "编辑框_找色脚本名1", "按钮_找色条件脚本1",  "选择框_找色键盘触发1",
    "组合框_找色键盘触发1", "标签_找色循环1",       "编辑框_找色循环1",   "组合框_找色脚本单位1"};

// Replaces every occurrence of `from`, which must not be empty: an empty one matches at each
// position and the loop would not end.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, not at its start. For condition 1 the call
  // replaces "1" with "1", and looking again at the same place would find it for ever.
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Builds the full list of one find group: the names passed in `also`, which belong to no
// condition, followed by 4 times 14 = 56 names made from the pattern. With the four extra names
// that both callers pass, the result has 60.
std::vector<std::string> ConditionGroup(const std::string& kind, std::vector<std::string> also) {
  for (int n = 1; n <= 4; ++n) {
    for (const std::string& name : kColourCondition1) {
      // Works because the pattern names hold "1" and 找色 once each. For n = 3 and kind 找图,
      // 编辑框_找色触发条件1 becomes 编辑框_找色触发条件3 and then 编辑框_找图触发条件3. For 找色 the outer call changes
      // nothing.
      also.push_back(Replace(Replace(name, "1", std::to_string(n)), "找色", kind));
    }
  }
  return also;
}

// One entry per pair of parent and page. A container shows up twice: as a name in the entry of its
// own parent, and as the parent of the entry for its children. 分组框2, for example, is named on page
// 0 of 选择夹1, while its children carry page -1. A control moved to another container has to move
// between entries here as well.
std::vector<Placed> MainWindowExpected() {
  return {
      {"", -1, {"分组框10", control::选择夹1, control::标签_状态, control::通用对话框1}},
      {"分组框10",
       -1,
       {control::标签_窗口, control::标签_窗口句柄, control::图片框1, "标签8", control::按钮_绑定, control::按钮_隐藏,
        control::按钮_保存, control::按钮_全部停止, control::图片框3, control::标签_坐标颜色,
        control::组合框_找色坐标类型}},
      {control::选择夹1,
       0,
       {control::按钮_脚本开始停止, control::单选框_循环次, control::编辑框_循环次, "标签15", control::单选框_循环秒,
        control::编辑框_循环秒, "标签16", control::单选框_无限循环, control::超级列表框_脚本, control::按钮_导入脚本,
        "分组框2"}},
      {"分组框2",
       -1,
       {control::时钟_主脚本, control::时钟1, control::时钟_监视窗口状态, control::气球提示框_单步,
        control::超文本浏览框_广告, control::图片框_广告}},
      {control::选择夹1,
       1,
       {control::按钮_找色开始停止, control::时钟_找色, control::编辑框_找色时间间隔, "标签18", "标签24",
        control::编辑框_找色触发条件, "标签4", "分组框6"}},
      {"分组框6", -1, ConditionGroup("找色", {control::超级列表框_找色脚本, "标签10", "标签20", "标签22"})},
      {control::选择夹1,
       2,
       {control::按钮_找图开始停止, "标签21", control::编辑框_找图时间间隔, "标签23", "标签29", control::编辑框_偏移X,
        "标签30", control::编辑框_偏移Y, "标签33", control::编辑框_找图条件举例, "分组框9"}},
      {"分组框9", -1, ConditionGroup("找图", {control::超级列表框_找图脚本, "标签31", "标签27", "标签25"})},
      {control::选择夹1, 3, {control::超级列表框_脚本编辑, control::超级列表框_子脚本, "分组框1"}},
      {"分组框1",
       -1,
       {"标签3",
        control::编辑框_坐标X,
        control::编辑框_坐标Y,
        "标签12",
        control::组合框_鼠标操作,
        "标签9",
        control::编辑框_延时,
        "标签13",
        control::组合框_键盘操作,
        control::组合框_按键类,
        "标签14",
        control::编辑框_发送文本,
        "标签44",
        control::组合框_控制,
        control::组合框_控制2,
        control::按钮_插入,
        control::按钮_向后插入,
        control::按钮_删除单行脚本,
        control::按钮_保存脚本,
        control::按钮_清空选项,
        control::按钮_清除脚本,
        control::按钮_导入编辑脚本,
        control::按钮_单步调试,
        control::按钮_高级脚本编辑器}},
      {control::选择夹1, 4, {control::选择框_保护盾, control::按钮_快捷键设置, "标签6", "分组框3", "分组框12"}},
      {"分组框3",
       -1,
       {"标签1",
        control::组合框_鼠标模式,
        control::标签2,
        control::组合框_键盘模式,
        "标签19",
        control::组合框_色图模式,
        "标签5",
        control::组合框_文本模式,
        control::按钮_自动图色模式,
        "标签32",
        control::按钮_测试,
        control::图片框_测试,
        "标签35",
        control::编辑框_测试X,
        "标签36",
        control::编辑框_测试Y,
        "标签37",
        control::组合框_测试键盘操作,
        "标签38",
        control::编辑框2}},
      {"分组框12",
       -1,
       {"标签34",
        control::编辑框_找色相似度,
        "标签42",
        control::编辑框_找图相似度,
        "标签43",
        "标签41",
        control::编辑框_方向,
        "标签40",
        "标签52",
        "标签45",
        "标签47",
        "标签48",
        control::编辑框_左上X,
        "标签49",
        control::编辑框_左上Y,
        "标签50",
        control::编辑框_右下X,
        "标签51",
        control::编辑框_右下Y,
        "透明标签1",
        "透明标签2",
        "标签26",
        control::编辑框_条件间延时,
        "标签28"}},
      {control::选择夹1, 5, {control::按钮_高级脚本编辑器1, control::按钮_截图, control::按钮1, "分组框7"}},
      {"分组框7", -1, {control::标签39}},
  };
}

// Keyed by the window's id. Names such as 标签1 and 时钟1 return in several windows with different
// parents, so a name means something only together with its window. A new window needs an entry
// here, or the count at the start of the test below fails.
std::map<std::string, std::vector<Placed>> Expected() {
  return {
      {"主窗口", MainWindowExpected()},
      {"放大镜窗口",
       {{"",
         -1,
         {control::画板_放大, control::图片框_放大色彩, control::标签_当前颜色, control::标签_坐标, control::标签_坐标2,
          "标签1", control::标签2, control::时钟1}}}},
      {"快捷键窗口",
       {{"", -1, {"分组框1", control::按钮_快捷键保存, control::按钮_快捷键关闭}},
        {"分组框1",
         -1,
         {"标签1",
          control::组合框_全停快捷功能键,
          control::编辑框_全停主热键,
          control::标签2,
          control::组合框_脚本快捷功能键,
          control::编辑框_脚本主热键,
          "标签3",
          control::组合框_找色快捷功能键,
          control::编辑框_找色主热键,
          "标签4",
          control::组合框_找图快捷功能键,
          control::编辑框_找图主热键,
          "标签9",
          control::组合框_脚本调试快捷键,
          control::编辑框_脚本调试主热键,
          "标签11",
          control::组合框_高级脚本调试快捷键,
          control::编辑框_高级脚本调试主热键,
          "标签5",
          "标签6",
          "标签7",
          "标签8",
          "标签10",
          "标签12"}}}},
      {"高级脚本编辑器",
       {{"",
         -1,
         {control::超级列表框_脚本编辑,
          "标签3",
          control::编辑框_坐标X,
          control::编辑框_坐标Y,
          "标签12",
          control::组合框_鼠标操作,
          "标签9",
          control::编辑框_延时,
          "标签13",
          control::组合框_键盘操作,
          control::组合框_按键类,
          "标签15",
          control::组合框_组合功能键,
          "标签16",
          control::组合框_组合键键盘,
          "标签14",
          control::编辑框_发送文本,
          "标签44",
          control::组合框_控制,
          control::组合框_控制2,
          "标签1",
          control::编辑框_执行子脚本,
          "标签5",
          control::编辑框_脚本次,
          "标签8",
          control::按钮_加入脚本浏览,
          control::选择框_激活窗口,
          control::选择框_脚本颜色判断,
          control::编辑框_脚本颜色判断,
          control::组合框_脚本满足,
          control::组合框_跳转_子脚本,
          control::编辑框_跳转_脚本名,
          control::标签39,
          control::按钮_浏览,
          control::选择框_脚本找图,
          control::编辑框_脚本颜色判断1,
          "标签4",
          control::编辑框_找图范围,
          "标签10",
          control::编辑框_相识度,
          control::组合框_脚本满足1,
          control::组合框_跳转_子脚本1,
          control::编辑框_跳转_脚本名1,
          control::标签2,
          control::按钮_浏览1,
          control::外形框_找图鼠标操作,
          control::按钮_插入,
          control::按钮_向后插入,
          control::按钮_删除单行脚本,
          control::按钮_保存脚本,
          control::按钮_清空选项,
          control::按钮_清除脚本,
          control::按钮_导入编辑脚本,
          control::按钮_单步调试,
          control::按钮_调试,
          control::按钮_上移脚本,
          control::按钮_下移脚本,
          control::按钮_截图工具,
          "标签6",
          control::编辑框_脚本内容,
          control::按钮1,
          "分组框1",
          control::通用对话框1}},
        {control::外形框_找图鼠标操作,
         -1,
         {control::组合框_找图鼠标操作, "标签29", control::编辑框_偏移X, "标签30", control::编辑框_偏移Y}},
        {"分组框1", -1, {"标签7"}}}},
      {"全屏窗口", {{"", -1, {control::图片框_全屏, control::时钟1}}}},
      {"截图工具",
       {{"", -1, {control::选择夹1}},
        {control::选择夹1,
         0,
         {control::画板1,
          control::画板3,
          control::按钮_截图,
          control::按钮_放大镜,
          control::按钮_图片编辑,
          control::按钮_保存图片,
          control::按钮_保存图片1,
          control::标签2,
          control::组合框_相识度,
          control::选择框_多色,
          control::单选框1,
          control::单选框2,
          control::单选框3,
          "标签3",
          control::编辑框_图片名称,
          "标签4",
          "标签5",
          control::编辑框_范围,
          control::标签_制作透明图片进度,
          "标签6"}},
        {control::画板1, -1, {control::画板2}},
        {control::画板3, -1, {control::透明标签_透明图片提示}},
        {control::选择夹1, 1, {"标签1"}}}},
      {"选择框窗口", {{"", -1, {control::画板1}}, {control::画板1, -1, {"标签1"}}}},
      {"调试信息窗口",
       {{"",
         -1,
         {"标签7", control::图片框_当前色, "标签11", control::标签_当前颜色, "标签46", control::图片框_找到的图,
          control::选择框_显示图片, control::编辑框_日志}}}},
  };
}

// Compares whole names and gives the first match, or null if there is none. The pointer leads into
// window.controls, so it holds only as long as that vector is left alone. If a name occurs twice,
// the second control is not looked at here; the count and the uniqueness test catch it.
const ControlSpec* Find(const WindowSpec& window, const std::string& name) {
  for (const ControlSpec& spec : window.controls) {
    if (spec.name == name) return &spec;
  }
  return nullptr;
}

// Compares in both directions: each typed name must be in the table with the right parent and
// page, and each name in the table must have been typed. The sizes are compared last, for
// duplicates.
TEST(WindowNames, EveryWindowHoldsTheNamedControlsInTheirContainers) {
  const auto expected = Expected();
  // Together with the lookup of each id in the loop, equal counts mean that no typed window lacks
  // a table, provided the ids differ from each other.
  ASSERT_EQ(AllWindowSpecs().size(), expected.size());
  for (const WindowSpec* window : AllWindowSpecs()) {
    SCOPED_TRACE(window->id);
    // Fatal on purpose: at() below would throw for an id that is not in the map.
    ASSERT_TRUE(expected.contains(window->id));
    // A multiset and not a set, so that repeated names still count towards the size.
    std::multiset<std::string> want;
    for (const Placed& placed : expected.at(window->id)) {
      for (const std::string& name : placed.names) {
        want.insert(name);
        const ControlSpec* spec = Find(*window, name);
        if (spec == nullptr) {
          // Not fatal, so a single run reports all missing names; the continue keeps the null
          // pointer from being used below.
          ADD_FAILURE() << "missing " << name;
          continue;
        }
        EXPECT_EQ(spec->parent, placed.parent) << name;
        EXPECT_EQ(spec->page, placed.page) << name;
      }
    }
    std::multiset<std::string> have;
    for (const ControlSpec& spec : window->controls) have.insert(spec.name);
    for (const std::string& name : have) {
      EXPECT_TRUE(want.contains(name)) << "not named for this window: " << name;
    }
    // Finds what the name checks let through. If the table held 标签1 twice and the list once, both
    // directions would pass, but `have` would be one larger than `want`.
    EXPECT_EQ(have.size(), want.size());
  }
}

TEST(WindowNames, TheMainWindowHas252Controls) {
  EXPECT_EQ(MainWindowSpec().controls.size(), 252u);
  // Adds up the expected lists on their own, without the table, so a slip in typing shows here
  // even if the table has the same slip. The two condition groups give 60 names each, the
  // remaining entries 132, and 120 + 132 = 252.
  std::size_t typed = 0;
  for (const Placed& placed : MainWindowExpected()) typed += placed.names.size();
  EXPECT_EQ(typed, 252u);  // the names the description lists add up to the count it gives
}

// Controls refer to their parent by name, and lookups such as Find stop at the first match, so a
// second control of the same name could not be told apart.
TEST(WindowNames, NamesAreUniqueWithinAWindow) {
  for (const WindowSpec* window : AllWindowSpecs()) {
    // Starts empty for each window, because the same name may be used again in another one.
    std::set<std::string> seen;
    for (const ControlSpec& spec : window->controls) {
      // insert() reports false in `second` when the name is already there, which is the case from
      // the second occurrence on.
      EXPECT_TRUE(seen.insert(spec.name).second) << window->id << ": " << spec.name << " twice";
    }
  }
}

// The kind follows from the name's prefix; longer prefixes are tried first.
TEST(WindowNames, KindsFollowTheNamePrefix) {
  // The first matching row decides, so a prefix that begins with another one must stand above it.
  // The prefixes have to be written in full: 选择框 and 选择夹 differ only in their last character yet
  // stand for a check box and a tab control.
  const std::vector<std::pair<std::string, ControlKind>> prefixes = {
      {"透明标签", ControlKind::TransparentLabel},
      {"超级列表框", ControlKind::ListView},
      {"超文本浏览框", ControlKind::Browser},
      {"气球提示框", ControlKind::BalloonTip},
      {"通用对话框", ControlKind::FileDialog},
      {"标签", ControlKind::Label},
      {"编辑框", ControlKind::Edit},
      {"组合框", ControlKind::Combo},
      {"选择框", ControlKind::CheckBox},
      {"单选框", ControlKind::Radio},
      {"按钮", ControlKind::Button},
      {"时钟", ControlKind::Timer},
      {"图片框", ControlKind::PictureBox},
      {"画板", ControlKind::DrawingBoard},
      {"分组框", ControlKind::GroupBox},
      {"选择夹", ControlKind::TabControl},
      {"外形框", ControlKind::Shape},
  };
  for (const WindowSpec* window : AllWindowSpecs()) {
    for (const ControlSpec& spec : window->controls) {
      bool matched = false;
      for (const auto& [prefix, kind] : prefixes) {
        if (spec.name.starts_with(prefix)) {
          EXPECT_EQ(spec.kind, kind) << window->id << ": " << spec.name;
          matched = true;
          // Without this a later, shorter prefix could match too and demand a different kind.
          break;
        }
      }
      // A control of a new sort fails here until its prefix gets a row above, so its kind cannot
      // go unchecked.
      EXPECT_TRUE(matched) << window->id << ": " << spec.name << " has no known prefix";
    }
  }
}

}  // namespace
}  // namespace qs
