// What the windows show before anything is loaded: titles and sizes, captions, form defaults,
// drop-down items and selections, and what starts hidden.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/control_names.h"
#include "core/key_items.h"
#include "core/main_window_controls.h"
#include "core/window_tables.h"

namespace qs {
namespace {

// Finds a window by its id. The reference points into the program's own table, so nothing is
// copied, and an unknown id throws, which fails the test with that id in the message.
const WindowSpec& Window(const std::string& id) {
  for (const WindowSpec* window : AllWindowSpecs()) {
    if (window->id == id) return *window;
  }
  throw std::out_of_range(id);
}

// Control names are unique within a window but not across windows, so both are needed: 选择夹1 exists
// in the main window and in the screenshot tool. The exception text gives both names to show which
// lookup failed.
const ControlSpec& Control(const std::string& window, const std::string& name) {
  for (const ControlSpec& spec : Window(window).controls) {
    if (spec.name == name) return spec;
  }
  throw std::out_of_range(window + "/" + name);
}

// The text a drop-down shows: its selected item, or nothing.
std::string Shown(const ControlSpec& combo) {
  // A negative index means that nothing is selected. An index past the last item makes at() throw,
  // so a bad default fails the test instead of reading beyond the list.
  return combo.selected < 0 ? "" : combo.items.at(static_cast<std::size_t>(combo.selected));
}

TEST(WindowDefaults, WindowsHaveTheirTitlesSizesAndPlaces) {
  struct Case {
    std::string id, title;
    int width, height, x, y;
  };
  const std::vector<Case> cases = {
      {"主窗口", "青梭1.173 免费版", 300, 513, 50, 50},
      {"放大镜窗口", "", 320, 200, 0, 0},
      {"快捷键窗口", "快捷键设置", 290, 280, -1, -1},
      {"高级脚本编辑器", "青梭高级脚本编辑器", 521, 611, -1, -1},
      {"全屏窗口", "", 380, 250, 0, 0},
      {"截图工具", "青梭截图工具", 310, 332, 0, 210},
      {"选择框窗口", "", 380, 250, 0, 0},
      {"调试信息窗口", "青梭调试信息窗口", 310, 210, 0, 0},
  };
  // Checking the count first keeps the indexing below within bounds, and it also catches a window
  // added without a row here.
  ASSERT_EQ(AllWindowSpecs().size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const WindowSpec& window = *AllWindowSpecs()[i];  // main window first, then in this order
    EXPECT_EQ(window.id, cases[i].id);
    EXPECT_EQ(window.title, cases[i].title) << cases[i].id;
    EXPECT_EQ(window.width, cases[i].width) << cases[i].id;
    EXPECT_EQ(window.height, cases[i].height) << cases[i].id;
    EXPECT_EQ(window.x, cases[i].x) << cases[i].id;
    EXPECT_EQ(window.y, cases[i].y) << cases[i].id;
  }
}

TEST(WindowDefaults, CaptionsAndTextsAreExactlyAsTheUserSeesThem) {
  struct Case {
    std::string window, name, text;
  };
  // The same control name can carry different text in two windows: 按钮_单步调试 shows Ctrl+F6 in the
  // main window and Alt+F12 in the script editor. The text field serves captions and the contents
  // of edit boxes alike, such as the 20 in 编辑框_测试X.
  const std::vector<Case> cases = {
      {"主窗口", qs::control::标签_窗口, "窗口:"},
      {"主窗口", qs::control::按钮_全部停止, "全停Shift+F10"},
      {"主窗口", qs::control::按钮_脚本开始停止, "执行脚本(Shift+F10)"},
      {"主窗口", qs::control::按钮_找色开始停止, "找色开始(Shift+F10)"},
      {"主窗口", qs::control::按钮_找图开始停止, "找图开始(Shift+F10)"},
      {"主窗口", qs::control::按钮_向后插入, "向前插入"},
      {"主窗口", qs::control::按钮_单步调试, "单步调试键(Ctrl+F6)"},
      {"主窗口", "分组框6", "找色执行操作"},
      {"主窗口", "分组框9", "找图执行操作"},
      {"主窗口", "分组框3", "鼠键图色模式"},
      {"主窗口", "分组框12", "找色找图设置"},
      {"主窗口", "分组框7", "软件简介"},
      {"主窗口", "标签40", "(0:↘ 1:↗ 2:↙ 3:↖)"},
      {"主窗口", "标签43", "(范围0.1-1.0,值越大精度度越高)"},
      {"主窗口", "标签26", "找色找图4个条件之间的延时"},
      {"主窗口", "标签28", "毫 秒"},
      {"主窗口", "标签35", "鼠标位置 X:"},
      {"主窗口", "透明标签1", "左上"},
      {"主窗口", "选择框_找图条件3", "选择"},
      {"主窗口", "按钮_找色条件脚本4", "浏览"},
      {"主窗口", "标签_找图循环2", "循环"},
      {"主窗口", qs::control::编辑框_测试X, "20"},
      {"主窗口", qs::control::编辑框_测试Y, "20"},
      {"主窗口", qs::control::编辑框2, "ceshi!"},
      {"主窗口", qs::control::编辑框_找图条件举例, "图1.bmp|图2.bmp"},
      {"放大镜窗口", "标签1", "键盘↑↓←→"},
      {"放大镜窗口", qs::control::时钟1, "100"},
      {"快捷键窗口", qs::control::标签2, "脚本运行/停止快捷键"},
      {"快捷键窗口", "标签11", "高级脚本调试快捷键"},
      {"快捷键窗口", "标签12", "+"},
      {"高级脚本编辑器", qs::control::按钮_单步调试, "单步调试(Alt+F12)"},
      {"高级脚本编辑器", qs::control::按钮_调试, "把脚本导入脚本区"},
      {"高级脚本编辑器", qs::control::按钮_下移脚本, "移动脚本↓"},
      {"高级脚本编辑器", qs::control::选择框_激活窗口, "激活窗口(有些游戏无法支持后鼠标键盘，需要激活才能使用)"},
      {"高级脚本编辑器", qs::control::编辑框_脚本颜色判断1, "物品图片.bmp"},
      {"高级脚本编辑器", qs::control::编辑框_找图范围, "0,0,800,600"},
      {"高级脚本编辑器", qs::control::编辑框_相识度, "0.9"},
      {"高级脚本编辑器", qs::control::编辑框_偏移X, "10"},
      {"高级脚本编辑器", qs::control::编辑框_偏移Y, "10"},
      {"高级脚本编辑器", "分组框1", "说明"},
      {"截图工具", qs::control::按钮_截图, "截图(Ctrl+1)"},
      {"截图工具", qs::control::按钮_放大镜, "打开放大镜"},
      {"截图工具", qs::control::按钮_保存图片1, "保存透明图片"},
      {"截图工具", qs::control::透明标签_透明图片提示, "点击上图的文字颜色可生成透明图片"},
      {"截图工具", "标签4", ".bmp"},
      {"截图工具", "标签6", "<"},
      {"调试信息窗口", "标签11", "颜 色 值"},
      {"调试信息窗口", qs::control::选择框_显示图片, "显示图片"},
  };
  for (const Case& c : cases) EXPECT_EQ(Control(c.window, c.name).text, c.text) << c.window << "/" << c.name;
}

// The form defaults of everything the settings file stores: what a start without config.ini shows.
TEST(WindowDefaults, SettingsControlsStartFromTheirFormDefaults) {
  // An empty string is a real default here, as for the loop time and the four picture range boxes.
  // These values matter when no settings file exists, because LoadSettings then leaves the
  // controls as they are.
  const std::vector<std::pair<std::string, std::string>> edits = {
      {qs::control::编辑框_循环次, "1"},
      {qs::control::编辑框_循环秒, ""},
      {qs::control::编辑框_偏移X, "10"},
      {qs::control::编辑框_偏移Y, "10"},
      {qs::control::编辑框_找图时间间隔, "1000"},
      {qs::control::编辑框_找色时间间隔, "1000"},
      {qs::control::编辑框_条件间延时, "100"},
      {qs::control::编辑框_方向, "0"},
      {qs::control::编辑框_找图相似度, "0.9"},
      {qs::control::编辑框_找色相似度, "0.8"},
      {qs::control::编辑框_左上X, ""},
      {qs::control::编辑框_左上Y, ""},
      {qs::control::编辑框_右下X, ""},
      {qs::control::编辑框_右下Y, ""},
  };
  for (const auto& [name, text] : edits) EXPECT_EQ(Control("主窗口", name).text, text) << name;

  // None of the three loop buttons starts selected, so neither loop amount counts as chosen until
  // the user picks one or a file sets one.
  for (const std::string name :
       {qs::control::单选框_循环次, qs::control::单选框_循环秒, qs::control::单选框_无限循环}) {
    const ControlSpec& radio = Control("主窗口", name);
    EXPECT_FALSE(radio.checked) << name;
    // Radio buttons exclude one another through their group, so all three must carry the same one.
    EXPECT_EQ(radio.group, Control("主窗口", qs::control::单选框_循环次).group) << name;
  }
  // Three empty group names would also be equal and pass the loop above, so this makes sure that
  // there is a real group.
  EXPECT_FALSE(Control("主窗口", qs::control::单选框_循环次).group.empty());
  EXPECT_FALSE(Control("主窗口", qs::control::选择框_保护盾).checked);

  struct Combo {
    std::string name;
    std::vector<std::string> items;
  };
  // The order and number of items matter beyond the display: the settings file stores the index,
  // and loading accepts an index below the item count. Putting an item in the middle would change
  // what existing files mean. 组合框_色图模式 and 组合框_找色坐标类型 are checked here too, although the settings
  // table has no row for them.
  const std::vector<Combo> combos = {
      {qs::control::组合框_鼠标模式, {"一(前台)", "二(后台)", "三(后台)", "四(后台)", "五(后台)", "六(后台)"}},
      {qs::control::组合框_色图模式, {"一(前台)", "二(后台)", "三(后台)", "四(后台)", "五(后台)", "六(后台)"}},
      {qs::control::组合框_键盘模式, {"一(前台)", "二(后台)", "三(后台)"}},
      {qs::control::组合框_文本模式, {"一(后台)", "二(后台)", "三(前台)"}},
      {qs::control::组合框_找色坐标类型, {"取窗口坐标", "取屏幕坐标"}},
  };
  for (const Combo& combo : combos) {
    EXPECT_EQ(Control("主窗口", combo.name).items, combo.items) << combo.name;
    EXPECT_EQ(Control("主窗口", combo.name).selected, 0) << combo.name;
  }

  // Two kinds times four numbers give the eight condition groups, one for each condition section
  // of the settings file.
  for (const std::string kind : {"找色", "找图"}) {
    for (const std::string n : {"1", "2", "3", "4"}) {
      // Builds a control name from its parts: 选择框_, 找色, 条件 and 1 give 选择框_找色条件1. The return type
      // is spelled out because a lambda would otherwise deduce a plain ControlSpec and copy it.
      const auto control = [&](const std::string& prefix, const std::string& purpose) -> const ControlSpec& {
        return Control("主窗口", prefix + kind + purpose + n);
      };
      // These four check boxes, the three edit boxes and the four drop-downs below make up the
      // eleven keys of a condition section.
      for (const std::string purpose : {"条件", "鼠标触发", "键盘触发", "执行脚本"}) {
        EXPECT_FALSE(control("选择框_", purpose).checked) << kind << purpose << n;
      }
      EXPECT_EQ(control("编辑框_", "触发条件").text, "");
      EXPECT_EQ(control("编辑框_", "脚本名").text, "");
      EXPECT_EQ(control("编辑框_", "循环").text, "1");
      // Item 0 is 满足, so a file without this key, or with an unusable index, loads as 满足.
      EXPECT_EQ(control("组合框_", "条件").items, (std::vector<std::string>{"满足", "不满足"}));
      EXPECT_EQ(control("组合框_", "鼠标触发").items, (std::vector<std::string>{"左键单击", "左键双击", "右键单击"}));
      EXPECT_EQ(control("组合框_", "键盘触发").items, EditorKeyItems());
      EXPECT_EQ(control("组合框_", "脚本单位").items, (std::vector<std::string>{"次", "秒", "无限"}));
      for (const std::string purpose : {"条件", "鼠标触发", "键盘触发", "脚本单位"}) {
        EXPECT_EQ(control("组合框_", purpose).selected, 0) << kind << purpose << n;
      }
    }
  }
}

TEST(WindowDefaults, TabPagesKeepTheirLeadingBlanks) {
  // The blanks are part of the captions, and the comparison is exact, so trimming the table would
  // fail here.
  EXPECT_EQ(Control("主窗口", qs::control::选择夹1).items,
            (std::vector<std::string>{" 脚本", " 找色", " 找图", "脚本编辑", " 设置", "工具"}));
  EXPECT_EQ(Control("主窗口", qs::control::选择夹1).selected, 0);
  EXPECT_EQ(Control("截图工具", qs::control::选择夹1).items, (std::vector<std::string>{"截图管理", "截图说明"}));
}

TEST(WindowDefaults, DropDownsShowTheirStatedItem) {
  struct Case {
    std::string window, name, shown;
    std::size_t items;
  };
  // An empty shown text can mean that nothing is selected or that a blank item is; Shown() does
  // not tell them apart. The item count catches a list that was shortened or extended while the
  // shown item stayed the same.
  const std::vector<Case> cases = {
      {"主窗口", qs::control::组合框_测试键盘操作, "F2", 81},  // start-up selects item 8
      {"主窗口", qs::control::组合框_鼠标操作, "", 7},         // the editors start with no choice
      {"主窗口", qs::control::组合框_键盘操作, "", 81},
      {"主窗口", qs::control::组合框_按键类, "", 3},
      {"主窗口", qs::control::组合框_控制, "", 2},
      {"高级脚本编辑器", qs::control::组合框_组合功能键, "Ctrl", 3},
      {"高级脚本编辑器", qs::control::组合框_组合键键盘, "", 81},
      {"高级脚本编辑器", qs::control::组合框_控制, "", 4},
      {"高级脚本编辑器", qs::control::组合框_脚本满足1, "找到", 2},
      {"高级脚本编辑器", qs::control::组合框_跳转_子脚本1, "跳转到", 3},
      {"高级脚本编辑器", qs::control::组合框_找图鼠标操作, "左键单击", 7},
      {"截图工具", qs::control::组合框_相识度, "1.0", 11},
      {"快捷键窗口", qs::control::组合框_全停快捷功能键, "无", 4},
      {"快捷键窗口", qs::control::组合框_高级脚本调试快捷键, "无", 4},
  };
  for (const Case& c : cases) {
    const ControlSpec& combo = Control(c.window, c.name);
    EXPECT_EQ(Shown(combo), c.shown) << c.window << "/" << c.name;
    EXPECT_EQ(combo.items.size(), c.items) << c.window << "/" << c.name;
  }
  // The first item of this list is itself blank, so item 0 stands for no choice. The editor's list
  // of the same name also starts with a blank but offers more.
  EXPECT_EQ(Control("主窗口", qs::control::组合框_控制).items, (std::vector<std::string>{"", "报警"}));
  EXPECT_EQ(Control("高级脚本编辑器", qs::control::组合框_控制).items,
            (std::vector<std::string>{"", "找色", "找图", "报警"}));
  EXPECT_EQ(Control("快捷键窗口", qs::control::组合框_找图快捷功能键).items,
            (std::vector<std::string>{"无", "Ctrl", "Shift", "Alt"}));
  EXPECT_EQ(Control("截图工具", qs::control::组合框_相识度).items.back(), "0.5");
}

TEST(WindowDefaults, HiddenAtStartAndFixedPlaces) {
  const ControlSpec& browser = Control("主窗口", qs::control::超文本浏览框_广告);
  const ControlSpec& banner = Control("主窗口", qs::control::图片框_广告);
  EXPECT_FALSE(browser.visible);
  EXPECT_TRUE(banner.visible);
  // Browser and banner fill the same rectangle, so moving or resizing one means doing the same to
  // the other. Just the banner is visible at the start.
  for (const ControlSpec* spec : {&browser, &banner}) {
    EXPECT_EQ(spec->x, 2);
    EXPECT_EQ(spec->y, 8);
    EXPECT_EQ(spec->width, 280);
    EXPECT_EQ(spec->height, 85);
  }
  const ControlSpec& status = Control("主窗口", qs::control::标签_状态);
  // An empty parent puts the label directly in the window, so its position is measured from the
  // window itself.
  EXPECT_EQ(status.parent, "");
  EXPECT_EQ(status.x, 0);
  EXPECT_EQ(status.width, 300);
  EXPECT_EQ(status.height, 16);
  // The label's lower edge meets the window height of 513. With a height of 16 its y must be 497,
  // and a change to the window height has to move the label too.
  EXPECT_EQ(status.y + status.height, 513);

  // The picture's visibility and the tick of its check box are separate defaults in the table, so
  // they have to be changed together.
  EXPECT_FALSE(Control("调试信息窗口", qs::control::图片框_找到的图).visible);  // 选择框_显示图片 starts unticked
  EXPECT_FALSE(Control("调试信息窗口", qs::control::选择框_显示图片).checked);
  EXPECT_TRUE(Control("调试信息窗口", qs::control::编辑框_日志).multi_line);
  const ControlSpec& frame = Control("截图工具", qs::control::画板1);
  EXPECT_EQ(frame.width, 100);
  EXPECT_EQ(frame.height, 100);
  EXPECT_EQ(Control("放大镜窗口", qs::control::画板_放大).width, 200);
  EXPECT_EQ(Control("放大镜窗口", qs::control::画板_放大).height, 200);

  // Only these start hidden.
  const std::vector<std::string> hidden = {"主窗口/超文本浏览框_广告", "高级脚本编辑器/标签39",
                                           "高级脚本编辑器/按钮_浏览", "选择框窗口/标签1",
                                           "调试信息窗口/图片框_找到的图"};
  // Collected window by window in the order of AllWindowSpecs(), then in the order of each
  // window's controls. The comparison heeds that order, so a newly hidden control must be entered
  // in the expected list at its matching place.
  std::vector<std::string> found;
  for (const WindowSpec* window : AllWindowSpecs()) {
    for (const ControlSpec& spec : window->controls) {
      if (!spec.visible) found.push_back(window->id + "/" + spec.name);
    }
  }
  EXPECT_EQ(found, hidden);
}

TEST(WindowDefaults, TheScreenshotToolsBackgroundsAreOneGroupWithOneChoice) {
  int ticked = 0;
  // Sharing one group makes these buttons exclude one another. Unlike the loop buttons in the main
  // window, one of them has to be selected from the start.
  for (const std::string name : {qs::control::单选框1, qs::control::单选框2, qs::control::单选框3}) {
    const ControlSpec& radio = Control("截图工具", name);
    EXPECT_EQ(radio.group, Control("截图工具", qs::control::单选框1).group);
    // Counting the selected buttons catches both none and more than one, since a table could hold
    // either. Which one is selected is left open.
    ticked += radio.checked ? 1 : 0;
  }
  EXPECT_EQ(ticked, 1);
}

TEST(WindowDefaults, ScriptListsHaveANumberAndALineColumn) {
  // The list of pairs is a temporary, which the range-based for keeps alive until the loop ends,
  // so the bound names stay valid.
  for (const auto& [window, name] :
       std::vector<std::pair<std::string, std::string>>{{"主窗口", qs::control::超级列表框_脚本},
                                                        {"主窗口", qs::control::超级列表框_脚本编辑},
                                                        {"主窗口", qs::control::超级列表框_子脚本},
                                                        {"主窗口", qs::control::超级列表框_找色脚本},
                                                        {"主窗口", qs::control::超级列表框_找图脚本},
                                                        {"高级脚本编辑器", qs::control::超级列表框_脚本编辑}}) {
    // For these list controls the items are the columns, not rows of a script. Just their number
    // is checked, not their headings.
    EXPECT_EQ(Control(window, name).items.size(), 2u) << window << "/" << name;
  }
}

TEST(WindowDefaults, MainWindowControlsAreTheMainWindowTable) {
  const auto& controls = MainWindowControls();
  ASSERT_EQ(controls.size(), MainWindowSpec().controls.size());
  // Comparing addresses shows that both functions give out the same vector and not two equal ones,
  // so the tables cannot drift apart.
  EXPECT_EQ(&controls, &MainWindowSpec().controls);
  ControlModel model("主窗口", controls);  // every name once, so a model can be built from it
  // Adding or removing a main window control means changing this number as well.
  EXPECT_EQ(model.Names().size(), 252u);
  // Shows that the model takes its starting texts from the table.
  EXPECT_EQ(model.Text(qs::control::编辑框_找图相似度), "0.9");
}

TEST(KeyItems, TheEditorListHas81NamesInItsOrder) {
  const auto& keys = EditorKeyItems();
  // Must hold before the indexing below, which reaches up to item 80.
  ASSERT_EQ(keys.size(), 81u);
  // Both ends of each run are checked, which fixes its place: 1 to 9 at 7 to 15, F1 to F12 at 17
  // to 28 and A to Z at 29 to 54. Names are not unique, as the comma stands at 65 and again at 78,
  // so a name alone does not identify an item; its index does.
  const std::vector<std::pair<std::size_t, std::string>> spots = {
      {0, "Enter(回车)"}, {1, "Space(空格)"}, {2, "Tab"},    {3, "Up(↑)"}, {6, "Right(→)"}, {7, "1"},
      {15, "9"},          {16, "0"},          {17, "F1"},    {28, "F12"},  {29, "A"},       {54, "Z"},
      {55, "-"},          {57, "Back"},       {62, "Space"}, {64, "`"},    {65, ","},       {68, "Print Screen"},
      {72, "PageUp"},     {73, "PageDown"},   {76, "\\"},    {77, ";"},    {78, ","},       {79, "."},
      {80, "/"},
  };
  for (const auto& [index, name] : spots) EXPECT_EQ(keys[index], name) << index;
}

// The two lists differ in order, so an index from one must not be used with the other: F2 is item
// 8 here, but in the editor list it follows F1 at 18.
TEST(KeyItems, TheTestListHoldsTheSameNamesWithF2AtItem8) {
  // auto without a reference makes copies, so the sorting below leaves the program's own lists
  // untouched.
  auto editor = EditorKeyItems();
  auto test = TestKeyItems();
  // The positions have to be checked before the lists are sorted.
  EXPECT_EQ(test[8], "F2");
  EXPECT_EQ(test[0], "Enter(回车)");
  std::sort(editor.begin(), editor.end());
  std::sort(test.begin(), test.end());
  // Comparing sorted lists ignores the order but still counts repeated names, such as the two
  // commas, which a set would merge.
  EXPECT_EQ(test, editor);
}

}  // namespace
}  // namespace qs
