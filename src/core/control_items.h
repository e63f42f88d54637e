#pragma once

#include <string>
#include <vector>

namespace qs {

// Item lists of the drop-downs, shared by the window tables and the code that reads the
// selected item's text or index.

// The mode drop-downs of the settings page; the display mode uses the mouse mode's six items.
const std::vector<std::string>& MouseModeItems();
const std::vector<std::string>& KeyboardModeItems();
const std::vector<std::string>& TextModeItems();

// Where the colour picker's point is measured: the bound window's client area or the screen.
const std::vector<std::string>& CoordinateTypeItems();

// The seven mouse actions of the editors and of a find-picture step's mouse action.
const std::vector<std::string>& MouseActionItems();
// The three mouse actions a monitor condition may trigger.
const std::vector<std::string>& TriggerMouseItems();
// What the keyboard step does with its key: "按下", "按住", "松开".
const std::vector<std::string>& KeyActionItems();
// Modifiers of the advanced editor's key combination: "Ctrl", "Alt", "Shift".
const std::vector<std::string>& CombinationModifierItems();
// Control words of the quick editor (an empty item, then "报警") and of the advanced editor
// (an empty item, then "找色", "找图", "报警").
const std::vector<std::string>& QuickControlItems();
const std::vector<std::string>& AdvancedControlItems();

// Monitor conditions: "满足" / "不满足", and the unit of a triggered script's run.
const std::vector<std::string>& ConditionItems();
const std::vector<std::string>& RunUnitItems();

// The colour-check step: outcome ("满足", "不满足") and action ("跳转到", "执行子脚本").
const std::vector<std::string>& ColourCheckActionItems();
// The find-picture step: outcome ("找到", "没找到") and action (jump, sub-script, mouse).
const std::vector<std::string>& PictureOutcomeItems();
const std::vector<std::string>& PictureActionItems();

// Modifiers of the hotkey window, in the order their stored index counts: none, Ctrl, Shift, Alt.
const std::vector<std::string>& HotkeyModifierItems();

// Similarities offered by the screenshot tool, strictest first.
const std::vector<std::string>& SimilarityItems();

// Column titles of every script list: the row number and the line.
const std::vector<std::string>& ScriptListColumns();

}  // namespace qs
