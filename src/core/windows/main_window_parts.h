#pragma once

// The main window's table is put together from one builder per area; each appends its
// controls, containers before what they hold.

#include <string>
#include <vector>

#include "core/control_model.h"
#include "core/control_names.h"

namespace qs::tables {

inline constexpr const char* kMainTabs = control::选择夹1;

// Pages of the main window's tab control, in order.
enum MainPage { kScriptPage = 0, kColourPage, kPicturePage, kEditorPage, kSettingsPage, kToolsPage };

// The binding group above the tab control and the tab control itself.
void AddBindingAndTabs(std::vector<ControlSpec>& table);
// The status line below the tab control and the window's file dialog.
void AddStatusAndDialog(std::vector<ControlSpec>& table);

void AddScriptPage(std::vector<ControlSpec>& table);
void AddColourPage(std::vector<ControlSpec>& table);
void AddPicturePage(std::vector<ControlSpec>& table);
void AddEditorPage(std::vector<ControlSpec>& table);
void AddSettingsPage(std::vector<ControlSpec>& table);
void AddToolsPage(std::vector<ControlSpec>& table);

// One of the two monitor condition groups: the group box on its page, four conditions of
// fourteen controls each, the monitor's script list and the lines between the conditions.
struct ConditionGroup {
  control::MonitorPage monitor;  // whose conditions: the word in every control name
  std::string group;             // the group box's name
  std::string caption;           // and caption
  int page = 0;                  // page of the tab control that holds it
  std::string list;              // the monitor's script list
  std::string separators[3];     // the labels between conditions 1-2, 2-3 and 3-4
};
void AddConditionGroup(std::vector<ControlSpec>& table, const ConditionGroup& names);

}  // namespace qs::tables
