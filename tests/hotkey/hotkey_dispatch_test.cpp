/*
 * Follows a key press from the simulated desktop to the handler it runs. Press() sends a
 * combination, takes the ids the registry queued and gives each to the dispatcher, whose handlers
 * append their command to ran_. The fixture registers with no config file written, so the fallback
 * combinations are in force before each test body starts.
 */
#include "hotkey/hotkey_dispatch.h"

#include <gtest/gtest.h>

#include <vector>

#include "hotkey/hotkey_fixture.h"

namespace qs {
namespace {

class HotkeyDispatch : public test::HotkeyTest {
 protected:
  HotkeyDispatch() { hotkeys_.RegisterHotkeys(config_); }

  // Presses a combination on the desktop and dispatches what the registry took.
  std::vector<bool> Press(int modifiers, int vk) {
    EXPECT_TRUE(desktop_->PressHotkey(modifiers, vk));
    std::vector<bool> handled;
    for (int id : registry_->TakePresses()) handled.push_back(dispatcher_.HotkeyEvent(id));
    return handled;
  }

  // The order of these members matters: hotkeys_ is built from *registry_ and dispatcher_ from
  // hotkeys_, and they are destroyed in reverse.
  std::unique_ptr<HotkeyRegistry> registry_ = desktop_->CreateHotkeys();
  ProgramHotkeys hotkeys_{*registry_, main_, nullptr};
  std::vector<HotkeyCommand> ran_;
  HotkeyDispatcher dispatcher_{hotkeys_,
                               {
                                   {HotkeyCommand::StopAll, [this] { ran_.push_back(HotkeyCommand::StopAll); }},
                                   {HotkeyCommand::Script, [this] { ran_.push_back(HotkeyCommand::Script); }},
                                   {HotkeyCommand::SingleStep, [this] { ran_.push_back(HotkeyCommand::SingleStep); }},
                                   {HotkeyCommand::ColourMonitor, nullptr},  // an empty handler does nothing
                               }};
};

TEST_F(HotkeyDispatch, EachPressRunsItsCommandOnce) {
  EXPECT_EQ(Press(kHotkeyCtrl, 0x79), std::vector<bool>{true});        // Ctrl+F10
  EXPECT_EQ(Press(kHotkeyNoModifier, 0x79), std::vector<bool>{true});  // F10
  EXPECT_EQ(Press(kHotkeyCtrl, 0x79), std::vector<bool>{true});
  EXPECT_EQ(Press(kHotkeyCtrl, 0x78), std::vector<bool>{true});  // Ctrl+F9
  EXPECT_EQ(ran_, (std::vector<HotkeyCommand>{HotkeyCommand::Script, HotkeyCommand::SingleStep, HotkeyCommand::Script,
                                              HotkeyCommand::StopAll}));
}

TEST_F(HotkeyDispatch, CommandsWithoutAHandlerAndForeignIdsRunNothing) {
  // True means that the id belongs to a registered hotkey, not that something ran: ran_ is still
  // empty after all three presses.
  EXPECT_EQ(Press(kHotkeyCtrl, 0x7A), std::vector<bool>{true});        // find-colour: an empty handler
  EXPECT_EQ(Press(kHotkeyCtrl, 0x7B), std::vector<bool>{true});        // find-picture: none given
  EXPECT_EQ(Press(kHotkeyNoModifier, 0x7A), std::vector<bool>{true});  // advanced: none given
  EXPECT_FALSE(dispatcher_.HotkeyEvent(0));
  EXPECT_FALSE(dispatcher_.HotkeyEvent(1));  // another user's id
  EXPECT_TRUE(ran_.empty());
}

TEST_F(HotkeyDispatch, APressQueuedBeforeRegisteringAgainIsDropped) {
  ASSERT_TRUE(desktop_->PressHotkey(kHotkeyCtrl, 0x79));
  // Registering again gives every hotkey a new id, so the press already queued carries an id that
  // no command has any longer. Without that, a press meant for the old settings could run a
  // command under the new ones.
  hotkeys_.RegisterHotkeys(config_);  // the hotkey window saved meanwhile
  const std::vector<int> stale = registry_->TakePresses();
  ASSERT_EQ(stale.size(), 1u);
  EXPECT_FALSE(dispatcher_.HotkeyEvent(stale[0]));
  EXPECT_TRUE(ran_.empty());
  EXPECT_EQ(Press(kHotkeyCtrl, 0x79), std::vector<bool>{true});
  EXPECT_EQ(ran_, std::vector<HotkeyCommand>{HotkeyCommand::Script});
}

}  // namespace
}  // namespace qs
