/*
 * Drives SaveSettings and LoadSettings through a set of named controls and a settings file at
 * path_. A save turns control states into INI text in GB18030 bytes, which the tests inspect
 * either raw through Bytes() or parsed through File(). A load goes the other way, and its result
 * is compared with the control set that was saved or with stated values. Put() supplies file
 * contents that a save would not produce, such as odd numbers or lone sections. Saving builds on
 * what the file already holds, so the order of saves and loads within a test matters.
 */
#include "core/settings_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/control_names.h"
#include "core/settings_file_fixture.h"

namespace qs {
namespace {

using test::DefaultSettingsText;
using SettingsFile = test::SettingsFileTest;

TEST_F(SettingsFile, FirstSaveCreatesEverySectionInOrder) {
  std::string error;
  ASSERT_TRUE(SaveSettings(path_, *controls_, &error)) << error;
  // Comparing the whole file as bytes pins encoding, line ends, key order and values at once.
  // Since the expected side goes through our own converter, the literal bytes checked next guard
  // against an error that both sides would share.
  EXPECT_EQ(Bytes(), Utf8ToGb18030(DefaultSettingsText()));
  // GBK bytes, written out independently of our converter: "[鼠标模式]\r\n".
  EXPECT_EQ(Bytes().substr(0, 12), "[\xCA\xF3\xB1\xEA\xC4\xA3\xCA\xBD]\r\n");
  EXPECT_EQ(File().Sections(),
            (std::vector<std::string>{
                "鼠标模式",     "键盘模式",     "文本模式",  "循环次数",  "循环时间",  "无限循环",  "坐标偏移",
                "找图时间间隔", "找色时间间隔", "条件延时",  "方向",      "相似度",    "图片范围",  "找色操作1",
                "找色操作2",    "找色操作3",    "找色操作4", "找图操作1", "找图操作2", "找图操作3", "找图操作4"}));
}

// Check boxes are stored as 0 for ticked and 1 for not ticked, radio buttons as 1 for selected and
// 0 otherwise, drop-downs as their item index and edit boxes as plain text.
TEST_F(SettingsFile, EachKindIsStoredInItsOwnEncoding) {
  controls_->SetChecked("选择框_找色条件1", true);
  controls_->SetChecked("选择框_找图执行脚本4", true);
  controls_->SetSelectedIndex(control::组合框_鼠标模式, 4);
  controls_->SetSelectedIndex("组合框_找图键盘触发4", 2);
  // The three loop buttons exclude one another, so choosing this one makes 循环次数/选择 come out as 0
  // below.
  controls_->SetChecked(control::单选框_无限循环, true);
  controls_->SetText(control::编辑框_循环次, "");  // not chosen, so not stored: it loads empty
  controls_->SetText("编辑框_找图触发条件2", "100,200|FF0000");
  controls_->SetText("编辑框_找色脚本名3", "打怪.txt");
  controls_->SetText(control::编辑框_找图相似度, "0.95");
  ASSERT_TRUE(SaveSettings(path_, *controls_));

  struct Entry {
    const char* section;
    const char* key;
    const char* stored;
  };
  const std::vector<Entry> entries = {
      {"找色操作1", "启动条件", "0"},  // ticked
      {"找色操作1", "鼠标", "1"},      // not ticked
      {"找图操作4", "脚本", "0"},          {"鼠标模式", "模式", "4"},        {"找图操作4", "键盘操作", "2"},
      {"无限循环", "选择", "1"},           {"循环次数", "选择", "0"},        {"找图操作2", "条件", "100,200|FF0000"},
      {"找色操作3", "脚本名", "打怪.txt"}, {"相似度", "找图相似度", "0.95"},
  };
  const IniDocument file = File();
  for (const Entry& entry : entries) {
    EXPECT_EQ(file.Value(entry.section, entry.key), entry.stored) << entry.section << "/" << entry.key;
  }

  auto loaded = FreshControls();
  ASSERT_TRUE(LoadSettings(path_, *loaded));
  // Snapshots compare the two control sets as a whole, so a control that the entries above do not
  // name can still fail the test.
  EXPECT_EQ(Snapshot(*loaded), Snapshot(*controls_));
}

// Every control away from its form default, saved and loaded into a fresh window.
TEST_F(SettingsFile, EveryControlSurvivesSaveAndLoad) {
  // Counts table rows from 1, which gives each edit box its own text: 编辑框_循环次 is the fifth row and
  // gets 值5. Two mixed-up edit boxes would then differ after loading.
  int i = 0;
  for (const SettingsRow& row : SettingsTable()) {
    ++i;
    switch (row.kind) {
      case ControlKind::Edit:
        // The loop time is left empty because the loop count is chosen further down. An amount
        // that is not chosen loads as empty, so text here would make the snapshots differ.
        controls_->SetText(row.control, row.control == control::编辑框_循环秒 ? "" : "值" + std::to_string(i));
        break;
      case ControlKind::Combo:
        // Item 1 differs from item 0, which a missing or unusable value selects, so a lost entry
        // shows up.
        controls_->SetSelectedIndex(row.control, 1);
        break;
      case ControlKind::CheckBox:
        // Every third row stays unticked, so both states are saved. In 找色操作1 the check boxes are
        // rows 21, 24, 26 and 28: the first two stay clear and the last two are ticked.
        controls_->SetChecked(row.control, i % 3 != 0);
        break;
      // Radio buttons are passed over here, because selecting one deselects the others. The single
      // choice is made after the loop.
      default:
        break;
    }
  }
  controls_->SetChecked(control::单选框_循环次, true);
  ASSERT_TRUE(SaveSettings(path_, *controls_));
  auto loaded = FreshControls();
  ASSERT_TRUE(LoadSettings(path_, *loaded));
  EXPECT_EQ(Snapshot(*loaded), Snapshot(*controls_));
}

// The two kinds read the same digits in opposite ways, and both compare text rather than numbers:
// 00 does not tick a check box and 01 does not select a radio button.
TEST_F(SettingsFile, CheckBoxesTickOnlyOnZeroAndRadioButtonsSelectOnlyOnOne) {
  struct Case {
    const char* value;
    bool ticked;
  };
  const std::vector<Case> check_cases = {{"0", true},   {"1", false},   {"", false},
                                         {"00", false}, {"yes", false}, {" 0 ", true}};  // values are read trimmed
  for (const Case& c : check_cases) {
    Put(std::string("[找色操作1]\r\n启动条件=") + c.value + "\r\n");
    // Starting from the opposite state makes the load responsible for the result; a load that did
    // nothing would fail each case.
    controls_->SetChecked("选择框_找色条件1", !c.ticked);
    ASSERT_TRUE(LoadSettings(path_, *controls_));
    EXPECT_EQ(controls_->Checked("选择框_找色条件1"), c.ticked) << "启动条件=" << c.value;
  }
  const std::vector<Case> radio_cases = {{"1", true}, {"0", false}, {"2", false}, {"", false}, {"01", false}};
  for (const Case& c : radio_cases) {
    Put(std::string("[无限循环]\r\n选择=") + c.value + "\r\n");
    // For the values that must not select it, the button starts selected. The file has no other
    // loop section, so the load has to clear it without another button taking over.
    controls_->SetChecked(control::单选框_无限循环, !c.ticked);
    ASSERT_TRUE(LoadSettings(path_, *controls_));
    EXPECT_EQ(controls_->Checked(control::单选框_无限循环), c.ticked) << "选择=" << c.value;
  }
}

// The stored index is the value's leading number; anything that is not an item selects item 0.
TEST_F(SettingsFile, ComboIndexOutsideTheItemsSelectsTheFirst) {
  struct Case {
    const char* value;
    int selected;
  };
  // The drop-down has six items, so 0 to 5 are usable and 6 falls back to 0. 2abc and 1.9 keep
  // their leading 2 and 1, while 0x3 stops at its 0. 1e1 must not give 1: read as 10 it is past
  // the last item. 99999999999 does not fit a 32-bit int and must not wrap round to some valid
  // index.
  const std::vector<Case> cases = {
      {"2", 2}, {" 2", 2}, {"2abc", 2}, {"1.9", 1}, {"+3", 3},          {"5", 5},   {"abc", 0},
      {"", 0},  {"-1", 0}, {"-0", 0},   {"6", 0},   {"99999999999", 0}, {"1e1", 0}, {"0x3", 0},
  };
  for (const Case& c : cases) {
    Put(std::string("[鼠标模式]\r\n模式=") + c.value + "\r\n");
    // Item 3 is selected beforehand so that an expected 0 proves the load moved to the first item
    // instead of keeping the old selection.
    controls_->SetSelectedIndex(control::组合框_鼠标模式, 3);
    ASSERT_TRUE(LoadSettings(path_, *controls_));
    EXPECT_EQ(controls_->SelectedIndex(control::组合框_鼠标模式), c.selected) << "模式=" << c.value;
  }
  // The bound is each drop-down's own item count: 满足/不满足 has two.
  Put("[找色操作1]\r\n满足=2\r\n[找色操作2]\r\n满足=1\r\n");
  ASSERT_TRUE(LoadSettings(path_, *controls_));
  // The 2 that was a good index for the six mouse modes is one past the end here, while 1 is the
  // last usable index.
  EXPECT_EQ(controls_->SelectedIndex("组合框_找色条件1"), 0);
  EXPECT_EQ(controls_->SelectedIndex("组合框_找色条件2"), 1);
}

TEST_F(SettingsFile, LoopCountAndTimeAreReadOnlyWhenTheirChoiceIsOne) {
  struct Case {
    const char* file;
    bool count, time, endless;
    const char* count_text;
    const char* time_text;
  };
  // Amounts such as 7 and 60 stay in the file while their 选择 is 0 or absent, yet must not reach
  // the edit boxes. A chosen section without its amount still selects the button and leaves the
  // box empty.
  const std::vector<Case> cases = {
      {"[循环次数]\r\n选择=1\r\n次数=5\r\n[循环时间]\r\n选择=0\r\n时间=60\r\n[无限循环]\r\n选择=0\r\n", true, false,
       false, "5", ""},
      {"[循环次数]\r\n选择=0\r\n次数=7\r\n[循环时间]\r\n选择=1\r\n时间=60\r\n[无限循环]\r\n选择=0\r\n", false, true,
       false, "", "60"},
      {"[循环次数]\r\n选择=0\r\n次数=7\r\n[循环时间]\r\n选择=0\r\n时间=60\r\n[无限循环]\r\n选择=1\r\n", false, false,
       true, "", ""},
      {"[循环次数]\r\n选择=0\r\n次数=7\r\n[循环时间]\r\n选择=0\r\n时间=60\r\n[无限循环]\r\n选择=0\r\n", false, false,
       false, "", ""},
      {"[鼠标模式]\r\n模式=1\r\n", false, false, false, "", ""},
      {"[循环次数]\r\n选择=1\r\n", true, false, false, "", ""},
      {"[循环次数]\r\n次数=7\r\n[循环时间]\r\n时间=60\r\n", false, false, false, "", ""},
      // Both chosen (only by hand): both boxes are filled, the later button is the selected one.
      {"[循环次数]\r\n选择=1\r\n次数=5\r\n[循环时间]\r\n选择=1\r\n时间=60\r\n", false, true, false, "5", "60"},
  };
  for (const Case& c : cases) {
    Put(c.file);
    auto controls = FreshControls();
    // A button other than the expected one is selected first. With the count expected, loading
    // must move the selection away from the time; with nothing expected, it must clear the count.
    controls->SetChecked(c.count ? control::单选框_循环秒 : control::单选框_循环次, true);
    // In no case may this text remain: a load either replaces it with the stored amount or empties
    // the box.
    controls->SetText(control::编辑框_循环次, "old");
    controls->SetText(control::编辑框_循环秒, "old");
    ASSERT_TRUE(LoadSettings(path_, *controls));
    EXPECT_EQ(controls->Checked(control::单选框_循环次), c.count) << c.file;
    EXPECT_EQ(controls->Checked(control::单选框_循环秒), c.time) << c.file;
    EXPECT_EQ(controls->Checked(control::单选框_无限循环), c.endless) << c.file;
    EXPECT_EQ(controls->Text(control::编辑框_循环次), c.count_text) << c.file;
    EXPECT_EQ(controls->Text(control::编辑框_循环秒), c.time_text) << c.file;
  }
}

// A save updates the existing file instead of writing it anew, which is how an amount survives
// while another kind of loop is chosen.
TEST_F(SettingsFile, AnUnchosenLoopAmountKeepsItsStoredValue) {
  Put("[循环次数]\r\n选择=1\r\n次数=7\r\n");
  controls_->SetChecked(control::单选框_循环秒, true);
  controls_->SetText(control::编辑框_循环秒, "30");
  controls_->SetText(control::编辑框_循环次, "99");  // shown but not chosen: not stored
  ASSERT_TRUE(SaveSettings(path_, *controls_));
  IniDocument file = File();
  EXPECT_EQ(file.Value("循环次数", "选择"), "0");
  // The 7 from the file stays, neither replaced by the 99 on screen nor emptied.
  EXPECT_EQ(file.Value("循环次数", "次数"), "7");
  EXPECT_EQ(file.Value("循环时间", "选择"), "1");
  EXPECT_EQ(file.Value("循环时间", "时间"), "30");

  auto loaded = FreshControls();
  ASSERT_TRUE(LoadSettings(path_, *loaded));
  // The 7 is still in the file, but its 选择 is 0, so the fresh window shows an empty box.
  EXPECT_EQ(loaded->Text(control::编辑框_循环次), "");
  EXPECT_TRUE(loaded->Checked(control::单选框_循环秒));
  EXPECT_EQ(loaded->Text(control::编辑框_循环秒), "30");

  // Endless next: the stored time survives in its turn.
  loaded->SetChecked(control::单选框_无限循环, true);
  // The empty box would wipe the stored 30 if the save wrote amounts that are not chosen.
  loaded->SetText(control::编辑框_循环秒, "");
  ASSERT_TRUE(SaveSettings(path_, *loaded));
  file = File();
  EXPECT_EQ(file.Value("循环时间", "选择"), "0");
  EXPECT_EQ(file.Value("循环时间", "时间"), "30");
  EXPECT_EQ(file.Value("循环次数", "次数"), "7");
  EXPECT_EQ(file.Value("无限循环", "选择"), "1");
}

TEST_F(SettingsFile, DisplayModeIsNeitherStoredNorLoaded) {
  controls_->SetSelectedIndex(control::组合框_色图模式, 3);
  ASSERT_TRUE(SaveSettings(path_, *controls_));
  const std::string with_three = Bytes();
  controls_->SetSelectedIndex(control::组合框_色图模式, 0);
  ASSERT_TRUE(SaveSettings(path_, *controls_));
  // Index 3 and index 0 must give identical files, so the display mode leaves no trace in them.
  EXPECT_EQ(Bytes(), with_three);

  Put(DefaultSettingsText() + "[色图模式]\r\n模式=3\r\n");
  // Item 2 differs both from the 3 in the file and from the form default 0, so neither a load nor
  // a reset could pass unnoticed.
  controls_->SetSelectedIndex(control::组合框_色图模式, 2);
  ASSERT_TRUE(LoadSettings(path_, *controls_));
  EXPECT_EQ(controls_->SelectedIndex(control::组合框_色图模式), 2);
  EXPECT_EQ(FreshControls()->SelectedIndex(control::组合框_色图模式), 0);
}

// A file that exists is taken as the full state: a key it lacks empties, unticks or resets its
// control. Compare NoFileLoadsNothing, where the controls keep what they had.
TEST_F(SettingsFile, AbsentKeysClearEveryControl) {
  for (const SettingsRow& row : SettingsTable()) {
    if (row.kind == ControlKind::Edit) controls_->SetText(row.control, "x");
    if (row.kind == ControlKind::Combo) controls_->SetSelectedIndex(row.control, 1);
    if (row.kind == ControlKind::CheckBox) controls_->SetChecked(row.control, true);
  }
  controls_->SetChecked(control::单选框_无限循环, true);
  Put("[鼠标模式]\r\n模式=2\r\n");
  ASSERT_TRUE(LoadSettings(path_, *controls_));
  for (const SettingsRow& row : SettingsTable()) {
    const ControlState state = controls_->State(row.control);
    switch (row.kind) {
      case ControlKind::Edit:
        EXPECT_EQ(state.text, "") << row.control;
        break;
      case ControlKind::Combo:
        EXPECT_EQ(state.selected, row.control == control::组合框_鼠标模式 ? 2 : 0) << row.control;
        break;
      default:
        EXPECT_FALSE(state.checked) << row.control;
        break;
    }
  }
}

TEST_F(SettingsFile, NoFileLoadsNothing) {
  controls_->SetText(control::编辑框_找色相似度, "0.7");
  controls_->SetChecked("选择框_找图条件2", true);
  const std::string before = Snapshot(*controls_);
  EXPECT_FALSE(LoadSettings(path_, *controls_));
  EXPECT_EQ(Snapshot(*controls_), before);
  // A directory makes the path exist, so a bare check for existence would not be enough to tell
  // that there is nothing to load.
  std::filesystem::create_directory(path_);  // a folder of that name is no file either
  EXPECT_FALSE(LoadSettings(path_, *controls_));
  EXPECT_EQ(Snapshot(*controls_), before);
}

TEST_F(SettingsFile, EditTextsAreStoredOnOneLine) {
  struct Case {
    const char* text;
    const char* stored;
    const char* read;  // values are read without blanks around them
  };
  // A line feed becomes one blank and a carriage return is dropped, so \r\n gives a single blank
  // and a lone \r gives nothing. For "a\n\r" the file holds "a " and reading trims it to "a".
  const std::vector<Case> cases = {
      {"a\r\nb", "a b", "a b"}, {"a\nb\nc", "a b c", "a b c"},
      {"a\rb", "ab", "ab"},     {"\r\n[evil]\r\n满足=1", " [evil] 满足=1", "[evil] 满足=1"},
      {"a\n\r", "a ", "a"},
  };
  for (const Case& c : cases) {
    controls_->SetText("编辑框_找色触发条件1", c.text);
    ASSERT_TRUE(SaveSettings(path_, *controls_));
    const IniDocument file = File();
    EXPECT_EQ(file.Value("找色操作1", "条件"), c.read);
    // The text [evil] with 满足=1 on its own line must stay inside the value. If its line breaks got
    // through, the file would gain a section and a key.
    EXPECT_EQ(file.Value("找色操作1", "满足"), "0");
    EXPECT_EQ(file.Sections().size(), 21u);
    // This searches the raw text because File() trims values and would hide a blank at either end.
    // Including the next key in the search fixes where the value stops.
    EXPECT_NE(Gb18030ToUtf8(Bytes()).find(std::string("条件=") + c.stored + "\r\n满足=0\r\n"), std::string::npos)
        << c.stored;
  }
}

}  // namespace
}  // namespace qs
