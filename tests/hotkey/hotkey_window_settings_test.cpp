/*
 * Runs the hotkey window's load and save against a real file in the fixture's folder. Loading
 * fills six pairs of boxes from the file or from fallbacks, Show then changes boxes as a user
 * would, and saving merges them back into whatever the file already holds. The tests compare both
 * the parsed values and the raw bytes, since encoding, line ends and unrelated sections have to
 * survive a save. The last tests combine this with the main window's settings, which share the
 * same file.
 */
#include "hotkey/hotkey_window_settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/control_names.h"
#include "core/settings_file.h"
#include "hotkey/hotkey_fixture.h"
#include "hotkey/hotkey_settings.h"

namespace qs {
namespace {

using HotkeyWindowSettings = test::HotkeyTest;

// The six boxes as "index+key", in command order.
std::vector<std::string> Shown(const ControlModel& window) {
  std::vector<std::string> shown;
  for (const HotkeyRow& row : HotkeyTable()) {
    shown.push_back(std::to_string(window.SelectedIndex(std::string(row.modifier_combo))) + "+" +
                    window.Text(std::string(row.key_edit)));
  }
  return shown;
}

// Changes only the control model; the file stays as it is until a save is called.
void Show(ControlModel& window, HotkeyCommand command, int modifier, const std::string& key) {
  const HotkeyRow& row = HotkeyRowOf(command);
  window.SetSelectedIndex(std::string(row.modifier_combo), modifier);
  window.SetText(std::string(row.key_edit), key);
}

// Shared by the load tests as the result for a missing file. The last two commands fall back to
// index 0, no modifier, the first four to index 1.
const std::vector<std::string> kFallbacks{"1+F9", "1+F10", "1+F11", "1+F12", "0+F10", "0+F11"};

TEST_F(HotkeyWindowSettings, LoadShowsStoredKeysAndFallbacks) {
  LoadHotkeyWindow(config_, window_);  // no file yet
  EXPECT_EQ(Shown(window_), kFallbacks);

  // The numbers 9 and -2 match no item of the drop-down, so those boxes show index 0, although
  // ReadHotkeySetting itself keeps such numbers. 1.5 is cut to 1.
  Put("[全停快捷键]\r\n功能键=2\r\n主键=f9\r\n"
      "[脚本快捷键]\r\n功能键=3\r\n主键=\r\n"  // no key: the fallback's modifier too
      "[找色快捷键]\r\n功能键=9\r\n主键=PageUp\r\n"
      "[找图快捷键]\r\n功能键=-2\r\n主键=x\r\n"
      "[单步脚本快捷键]\r\n功能键=1.5\r\n主键=\\\\\r\n"
      "[高级单步脚本快捷键]\r\n功能键=3\r\n主键=中\r\n");
  LoadHotkeyWindow(config_, window_);
  EXPECT_EQ(Shown(window_), (std::vector<std::string>{"2+f9", "1+F10", "0+PageUp", "0+x", "1+\\\\", "3+中"}));
}

TEST_F(HotkeyWindowSettings, SaveWritesAsShownAndKeepsTheRestOfTheFile) {
  // Only the second command, Script, has a section, and it sits between two unrelated ones. The
  // four later commands are therefore added right behind it, ahead of 别的, while StopAll has no
  // command before it and lands at the end.
  Put("; kept comment\r\n[鼠标模式]\r\n模式=2\r\n\r\n[脚本快捷键]\r\n功能键=1\r\n主键=F10\r\n额外=保留\r\n\r\n"
      "[别的]\r\n键=值\r\n");
  LoadHotkeyWindow(config_, window_);
  Show(window_, HotkeyCommand::Script, 2, "PgUp");
  Show(window_, HotkeyCommand::SingleStep, 3, "");  // stored empty, as typed
  Show(window_, HotkeyCommand::PictureMonitor, 0, " a ");
  std::string error;
  ASSERT_TRUE(SaveHotkeyWindow(config_, window_, &error)) << error;

  const IniDocument file = File();
  EXPECT_EQ(file.Value("脚本快捷键", "功能键"), "2");
  EXPECT_EQ(file.Value("脚本快捷键", "主键"), "PgUp");
  EXPECT_EQ(file.Value("脚本快捷键", "额外"), "保留");
  EXPECT_EQ(file.Value("单步脚本快捷键", "功能键"), "3");
  EXPECT_EQ(file.Value("单步脚本快捷键", "主键"), "");
  // StopAll was not edited, yet its fallback is now written out: a save stores what the boxes
  // show, not just what changed.
  EXPECT_EQ(file.Value("全停快捷键", "功能键"), "1");
  EXPECT_EQ(file.Value("全停快捷键", "主键"), "F9");
  EXPECT_EQ(file.Value("鼠标模式", "模式"), "2");
  EXPECT_EQ(file.Value("别的", "键"), "值");
  // rfind from position 0 can match only at the very start, so the comment line, the blank line
  // and the CR LF ends before the Script section are compared byte for byte.
  const std::string text = Gb18030ToUtf8(Bytes());
  EXPECT_EQ(text.rfind("; kept comment\r\n[鼠标模式]\r\n模式=2\r\n\r\n[脚本快捷键]\r\n", 0), 0u) << text;
  // The sections the file lacked come after the one before them in command order.
  EXPECT_EQ(file.Sections(), (std::vector<std::string>{"鼠标模式", "脚本快捷键", "找色快捷键", "找图快捷键",
                                                       "单步脚本快捷键", "高级单步脚本快捷键", "别的", "全停快捷键"}));

  // A second model starts without the edits made above, so what it shows can come only from the
  // file. SingleStep was stored as 3 with an empty key and comes back as 0+F10, losing the 3 as
  // well.
  ControlModel reloaded("快捷键窗口", HotkeyWindowSpec().controls);
  LoadHotkeyWindow(config_, reloaded);
  // The emptied key shows its fallback again; a key with blanks around it reads without them.
  EXPECT_EQ(Shown(reloaded), (std::vector<std::string>{"1+F9", "2+PgUp", "1+F11", "0+a", "0+F10", "0+F11"}));
}

TEST_F(HotkeyWindowSettings, AFreshFileIsStoredInGb18030WithCrLf) {
  LoadHotkeyWindow(config_, window_);
  // The error argument may be left out. The prefix checked next is 14 bytes long: five characters
  // of two bytes, two brackets, CR and LF.
  ASSERT_TRUE(SaveHotkeyWindow(config_, window_));
  // "[全停快捷键]\r\n" in GBK bytes, written out independently of our converter.
  EXPECT_EQ(Bytes().substr(0, 14), "[\xC8\xAB\xCD\xA3\xBF\xEC\xBD\xDD\xBC\xFC]\r\n");
  EXPECT_EQ(Gb18030ToUtf8(Bytes()),
            "[全停快捷键]\r\n功能键=1\r\n主键=F9\r\n[脚本快捷键]\r\n功能键=1\r\n主键=F10\r\n"
            "[找色快捷键]\r\n功能键=1\r\n主键=F11\r\n[找图快捷键]\r\n功能键=1\r\n主键=F12\r\n"
            "[单步脚本快捷键]\r\n功能键=0\r\n主键=F10\r\n[高级单步脚本快捷键]\r\n功能键=0\r\n主键=F11\r\n");
}

TEST_F(HotkeyWindowSettings, AFailedSaveLeavesTheFileAsItWas) {
  Put("[脚本快捷键]\r\n功能键=1\r\n主键=F10\r\n");
  const std::string before = Bytes();
  // Removes the write permission for everybody; the save must then report the path and the cause
  // and leave the old bytes in place.
  std::filesystem::permissions(config_, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                            std::filesystem::perms::others_read);
  Show(window_, HotkeyCommand::Script, 2, "a");
  std::string error;
  EXPECT_FALSE(SaveHotkeyWindow(config_, window_, &error));
  EXPECT_NE(error.find(config_.string()), std::string::npos) << error;
  EXPECT_NE(error.find("read-only"), std::string::npos) << error;
  EXPECT_EQ(Bytes(), before);

  error.clear();
  // Changes a main setting too, so the unchanged bytes afterwards show that neither half of the
  // combined save reached the file.
  main_.SetSelectedIndex(control::组合框_鼠标模式, 3);
  EXPECT_FALSE(SaveSettingsAndHotkeys(config_, main_, window_, &error));
  EXPECT_NE(error.find("read-only"), std::string::npos) << error;
  EXPECT_EQ(Bytes(), before);

  // A folder in the file's place fails for root too.
  const std::filesystem::path folder = dir_ / "folder.ini";
  std::filesystem::create_directory(folder);
  error.clear();
  EXPECT_FALSE(SaveHotkeyWindow(folder, window_, &error));
  EXPECT_NE(error.find(folder.string()), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST_F(HotkeyWindowSettings, SaveWritesTheMainSettingsThenTheHotkeys) {
  main_.SetSelectedIndex(control::组合框_鼠标模式, 3);
  Show(window_, HotkeyCommand::StopAll, 2, "f8");
  std::string error;
  ASSERT_TRUE(SaveSettingsAndHotkeys(config_, main_, window_, &error)) << error;
  const IniDocument file = File();
  EXPECT_EQ(file.Value("鼠标模式", "模式"), "3");
  EXPECT_EQ(file.Value("全停快捷键", "功能键"), "2");
  EXPECT_EQ(file.Value("全停快捷键", "主键"), "f8");
  // A later save of the main window alone keeps the hotkeys.
  main_.SetSelectedIndex(control::组合框_鼠标模式, 1);
  // The hotkey sections would be lost here if this save wrote only the main window's own settings
  // instead of merging them into the file.
  ASSERT_TRUE(SaveSettings(config_, main_, &error)) << error;
  EXPECT_EQ(File().Value("鼠标模式", "模式"), "1");
  EXPECT_EQ(File().Value("全停快捷键", "主键"), "f8");
}

}  // namespace
}  // namespace qs
