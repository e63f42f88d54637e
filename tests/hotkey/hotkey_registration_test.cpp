/*
 * Runs ProgramHotkeys against a simulated desktop and checks what one registration leaves behind:
 * ids, button captions, the script text passed to the callback, and the status line with its
 * colour. Tests write a config with Put(), call RegisterHotkeys(), then compare the program's view
 * with the ids CountingRegistry holds. A second registry on the same desktop plays another program
 * that competes for combinations.
 */
#include "hotkey/hotkey_registration.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/control_names.h"
#include "hotkey/hotkey_fixture.h"

namespace qs {
namespace {

// Passes everything on to the simulated desktop's registry and keeps the ids it holds, so a
// test can see exactly what is registered.
class CountingRegistry : public HotkeyRegistry {
 public:
  explicit CountingRegistry(std::unique_ptr<HotkeyRegistry> inner) : inner_(std::move(inner)) {}
  bool Register(int id, int modifiers, int vk) override {
    // Recorded before the outcome is known, so attempts also counts refused registrations, while
    // live gets an id only after the inner registry accepted it.
    attempts.push_back(id);
    if (!inner_->Register(id, modifiers, vk)) return false;
    live.insert(id);
    return true;
  }
  void Unregister(int id) override {
    live.erase(id);
    inner_->Unregister(id);
  }
  int Descriptor() const override { return inner_->Descriptor(); }
  std::vector<int> TakePresses() override { return inner_->TakePresses(); }

  std::set<int> live;
  std::vector<int> attempts;

 private:
  std::unique_ptr<HotkeyRegistry> inner_;
};

// The combinations of the six fallbacks, in command order.
struct Combination {
  int modifiers;
  int vk;
};
// Must stay in the order of HotkeyTable(), because a test below uses one index for both: entry 4,
// plain F10, belongs to the single-step command.
constexpr Combination kFallbackCombinations[] = {
    {kHotkeyCtrl, 0x78}, {kHotkeyCtrl, 0x79}, {kHotkeyCtrl, 0x7A}, {kHotkeyCtrl, 0x7B}, {0, 0x79}, {0, 0x7A},
};

class HotkeyRegistration : public test::HotkeyTest {
 protected:
  std::string Status() const { return main_.Text(qs::control::标签_状态); }
  std::uint32_t StatusColour() const { return main_.Colour(qs::control::标签_状态); }

  // Declared before hotkeys_ so that it is destroyed after it: the destructor of ProgramHotkeys
  // still unregisters through this registry. script_texts_ comes first for the callback's sake.
  CountingRegistry registry_{desktop_->CreateHotkeys()};
  std::vector<std::string> script_texts_;
  ProgramHotkeys hotkeys_{registry_, main_, [this](const std::string& text) { script_texts_.push_back(text); }};
};

TEST_F(HotkeyRegistration, AFreshConfigRegistersTheFallbacks) {
  EXPECT_EQ(hotkeys_.ColourMonitorText(), "Ctrl+F11");  // before the first registration
  hotkeys_.RegisterHotkeys(config_);                    // no file

  EXPECT_EQ(main_.Text(qs::control::按钮_全部停止), "全停(Ctrl+F9)");
  EXPECT_EQ(main_.Text(qs::control::按钮_脚本开始停止), "执行脚本(Ctrl+F10)");
  EXPECT_EQ(main_.Text(qs::control::按钮_找色开始停止), "找色开始(Ctrl+F11)");
  EXPECT_EQ(main_.Text(qs::control::按钮_找图开始停止), "找图开始(Ctrl+F12)");
  EXPECT_EQ(main_.Text(qs::control::按钮_单步调试), "单步调试 (F10)");
  EXPECT_EQ(script_texts_, std::vector<std::string>{"Ctrl+F10"});
  EXPECT_EQ(hotkeys_.ColourMonitorText(), "Ctrl+F11");
  EXPECT_EQ(hotkeys_.PictureMonitorText(), "Ctrl+F12");
  EXPECT_EQ(Status(), "");
  EXPECT_EQ(StatusColour(), ProgramHotkeys::kNormalColour);
  // This caption is read straight from the config path, not from a control of the main window.
  EXPECT_EQ(AdvancedSingleStepCaption(config_), "单步调试(F11)");

  // Ids start at 33001 and go up by one for each hotkey in table order.
  EXPECT_EQ(registry_.live, (std::set<int>{33001, 33002, 33003, 33004, 33005, 33006}));
  for (std::size_t i = 0; i < kHotkeyCommandCount; ++i) {
    const HotkeyCommand command = HotkeyTable()[i].command;
    EXPECT_EQ(hotkeys_.IdOf(command), 33001 + static_cast<int>(i));
    ASSERT_TRUE(desktop_->PressHotkey(kFallbackCombinations[i].modifiers, kFallbackCombinations[i].vk)) << i;
    const std::vector<int> presses = registry_.TakePresses();
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(hotkeys_.CommandOf(presses[0]), command);
  }
  // 0 is what IdOf gives for a hotkey that is not registered, so it must not lead back to a
  // command; 33007 is the next id not yet handed out.
  EXPECT_EQ(hotkeys_.CommandOf(0), std::nullopt);
  EXPECT_EQ(hotkeys_.CommandOf(33007), std::nullopt);
}

TEST_F(HotkeyRegistration, CaptionsShowTheStoredHotkeys) {
  struct Case {
    const char* file;
    const char* control;
    const char* caption;
  };
  // The modifier numbers show as 0 none, 1 Ctrl, 2 Shift and 3 Alt, and 5 shows as none too. Key
  // names are put in capitals even when they name no known key, as PageUp does: the caption
  // follows the file, whether or not the hotkey can be registered.
  const Case cases[] = {
      {"[全停快捷键]\n功能键=2\n主键=f9\n", qs::control::按钮_全部停止, "全停Shift+F9"},  // Shift: no parentheses
      {"[全停快捷键]\n功能键=3\n主键=x\n", qs::control::按钮_全部停止, "全停(Alt+X)"},
      {"[全停快捷键]\n功能键=0\n主键=esc\n", qs::control::按钮_全部停止, "全停(ESC)"},
      {"[全停快捷键]\n功能键=2\n主键=\n", qs::control::按钮_全部停止, "全停(Ctrl+F9)"},  // fallback, modifier too
      {"[脚本快捷键]\n功能键=2\n主键=pgup\n", qs::control::按钮_脚本开始停止, "执行脚本(Shift+PGUP)"},
      {"[找色快捷键]\n功能键=3\n主键=1\n", qs::control::按钮_找色开始停止, "找色开始(Alt+1)"},
      {"[找图快捷键]\n功能键=0\n主键=\\\\\n", qs::control::按钮_找图开始停止, "找图开始(\\\\)"},
      {"[单步脚本快捷键]\n功能键=1\n主键=a\n", qs::control::按钮_单步调试, "单步调试 (Ctrl+A)"},
      {"[单步脚本快捷键]\n功能键=5\n主键=PageUp\n", qs::control::按钮_单步调试, "单步调试 (PAGEUP)"},
  };
  for (const Case& c : cases) {
    // Replaces the whole file, so settings from the case before do not carry over and sections
    // left out use their fallbacks.
    Put(c.file);
    hotkeys_.RegisterHotkeys(config_);
    EXPECT_EQ(main_.Text(c.control), c.caption) << c.file;
  }
  Put("[脚本快捷键]\n功能键=3\n主键=s\n[找色快捷键]\n功能键=2\n主键=c\n[找图快捷键]\n功能键=1\n主键=p\n"
      "[高级单步脚本快捷键]\n功能键=1\n主键=f7\n");
  hotkeys_.RegisterHotkeys(config_);
  EXPECT_EQ(script_texts_.back(), "Alt+S");
  EXPECT_EQ(hotkeys_.ColourMonitorText(), "Shift+C");
  EXPECT_EQ(hotkeys_.PictureMonitorText(), "Ctrl+P");
  EXPECT_EQ(AdvancedSingleStepCaption(config_), "单步调试(Ctrl+F7)");
}

TEST_F(HotkeyRegistration, FailuresAreNamedInTheStatusLine) {
  struct Case {
    const char* file;
    const char* status;  // "" when nothing failed that is reported
    std::set<HotkeyCommand> failed;
  };
  // Failed hotkeys are joined with underscores in table order into one message. In the third case
  // three key names are unknown, so three names appear and three of the six hotkeys stay
  // registered.
  const Case cases[] = {
      {"[单步脚本快捷键]\n主键=PageUp\n", "  快捷键_单步测试热键注册失败!", {HotkeyCommand::SingleStep}},
      // The same combination as stop-all: the later registration fails.
      {"[脚本快捷键]\n功能键=1\n主键=F9\n", "  快捷键_脚本热键注册失败!", {HotkeyCommand::Script}},
      {"[全停快捷键]\n主键=?\n[找色快捷键]\n主键=F13\n[找图快捷键]\n主键=PageDown\n",
       "  快捷键_全部停止_找色热键_找图热键注册失败!",
       {HotkeyCommand::StopAll, HotkeyCommand::ColourMonitor, HotkeyCommand::PictureMonitor}},
      // The advanced editor's hotkey fails silently: F10 is the main editor's single step.
      {"[高级单步脚本快捷键]\n主键=F10\n", "", {HotkeyCommand::AdvancedSingleStep}},
      {"[脚本快捷键]\n功能键=1\n主键=pGuP\n", "", {}},  // any case
  };
  for (const Case& c : cases) {
    Put(c.file);
    // Starts each case with an empty line, so the text found afterwards comes from this
    // registration.
    main_.SetText(qs::control::标签_状态, "");
    hotkeys_.RegisterHotkeys(config_);
    EXPECT_EQ(Status(), c.status) << c.file;
    // Tests the first character, so an empty expected status also means the normal colour. The
    // advanced editor's silent failure therefore must not turn the line red.
    EXPECT_EQ(StatusColour(), *c.status != 0 ? ProgramHotkeys::kFailureColour : ProgramHotkeys::kNormalColour)
        << c.file;
    for (const HotkeyRow& row : HotkeyTable()) {
      EXPECT_EQ(hotkeys_.IdOf(row.command) == 0, c.failed.contains(row.command)) << c.file << " " << row.section;
    }
    EXPECT_EQ(registry_.live.size(), kHotkeyCommandCount - c.failed.size()) << c.file;
  }
}

TEST_F(HotkeyRegistration, AComboHeldByAnotherProgramFailsUntilItIsFreed) {
  std::unique_ptr<HotkeyRegistry> other = desktop_->CreateHotkeys();
  ASSERT_TRUE(other->Register(7, kHotkeyCtrl, 0x79));  // Ctrl+F10
  // A failure message replaces whatever the line said before, here a message about a finished
  // script.
  main_.SetText(qs::control::标签_状态, "  脚本结束");
  hotkeys_.RegisterHotkeys(config_);
  EXPECT_EQ(Status(), "  快捷键_脚本热键注册失败!");
  EXPECT_EQ(StatusColour(), 0xFF0000u);
  EXPECT_EQ(hotkeys_.IdOf(HotkeyCommand::Script), 0);
  EXPECT_EQ(registry_.live.size(), 5u);
  // The press succeeds on the desktop but reaches only the registry that holds the combination.
  ASSERT_TRUE(desktop_->PressHotkey(kHotkeyCtrl, 0x79));
  EXPECT_EQ(other->TakePresses(), std::vector<int>{7});
  EXPECT_TRUE(registry_.TakePresses().empty());

  other->Unregister(7);
  // Nothing retries by itself here: the freed combination is taken when the hotkeys are registered
  // again.
  hotkeys_.RegisterHotkeys(config_);
  EXPECT_EQ(StatusColour(), ProgramHotkeys::kNormalColour);  // red does not outlive the failure
  EXPECT_EQ(Status(), "");                                   // nor does its message
  EXPECT_NE(hotkeys_.IdOf(HotkeyCommand::Script), 0);

  // A status line that says something else by now is left alone.
  hotkeys_.ReleaseAll();
  // The program took Ctrl+F10 in the registration before, so it had to release it first or this
  // call would be refused.
  ASSERT_TRUE(other->Register(7, kHotkeyCtrl, 0x79));
  hotkeys_.RegisterHotkeys(config_);
  ASSERT_EQ(Status(), "  快捷键_脚本热键注册失败!");
  main_.SetText(qs::control::标签_状态, "  程序已停止");
  other->Unregister(7);
  hotkeys_.RegisterHotkeys(config_);
  // Only the program's own failure message is cleared on success; the colour goes back to normal
  // either way.
  EXPECT_EQ(Status(), "  程序已停止");
  EXPECT_EQ(StatusColour(), ProgramHotkeys::kNormalColour);
}

TEST_F(HotkeyRegistration, RegisteringAgainReplacesEveryHotkeyWithNewIds) {
  hotkeys_.RegisterHotkeys(config_);
  Put("[脚本快捷键]\n功能键=3\n主键=s\n");
  hotkeys_.RegisterHotkeys(config_);
  // The first registration used 33001 to 33006, so the second goes on from 33007 and none of the
  // old ids stays live.
  EXPECT_EQ(registry_.live, (std::set<int>{33007, 33008, 33009, 33010, 33011, 33012}));
  EXPECT_EQ(registry_.attempts.size(), 12u);
  EXPECT_EQ(hotkeys_.CommandOf(33002), std::nullopt);      // a press queued for the old one is stale
  // False means that nobody holds the combination: the script hotkey has moved to Alt+S.
  EXPECT_FALSE(desktop_->PressHotkey(kHotkeyCtrl, 0x79));  // the old script combination is free
  ASSERT_TRUE(desktop_->PressHotkey(kHotkeyAlt, 0x53));
  const std::vector<int> presses = registry_.TakePresses();
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(hotkeys_.CommandOf(presses[0]), HotkeyCommand::Script);

  // A failed registration uses up its id as well.
  Put("[全停快捷键]\n主键=nothing\n");
  hotkeys_.RegisterHotkeys(config_);
  // Stop-all comes first in the table and its key name is unknown, so 33013 is spent on it and the
  // other five get 33014 to 33018.
  EXPECT_EQ(registry_.live, (std::set<int>{33014, 33015, 33016, 33017, 33018}));
}

TEST_F(HotkeyRegistration, ReleasingFreesEveryCombination) {
  hotkeys_.RegisterHotkeys(config_);
  hotkeys_.ReleaseAll();
  EXPECT_TRUE(registry_.live.empty());
  for (HotkeyCommand command : {HotkeyCommand::StopAll, HotkeyCommand::AdvancedSingleStep}) {
    EXPECT_EQ(hotkeys_.IdOf(command), 0);
  }
  std::unique_ptr<HotkeyRegistry> other = desktop_->CreateHotkeys();
  int id = 0;
  for (const Combination& combination : kFallbackCombinations) {
    // A combination can have one holder at a time, so six successes prove that the program let go
    // of all six, not just that its ids are gone.
    EXPECT_TRUE(other->Register(++id, combination.modifiers, combination.vk)) << id;
  }
}

TEST_F(HotkeyRegistration, TheDestructorReleases) {
  CountingRegistry registry{desktop_->CreateHotkeys()};
  {
    // The inner block ends the life of hotkeys while registry is still there to be looked at. The
    // fixture's own hotkeys_ registers nothing in this test, so all six combinations are free.
    ProgramHotkeys hotkeys(registry, main_, nullptr);  // no script text wanted
    hotkeys.RegisterHotkeys(config_);
    EXPECT_EQ(registry.live.size(), kHotkeyCommandCount);
  }
  EXPECT_TRUE(registry.live.empty());
}

}  // namespace
}  // namespace qs
