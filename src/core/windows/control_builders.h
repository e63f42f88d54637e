#pragma once

// Short builders for the rows of the window tables, so that a table reads like the window:
// kind, name, caption or default, place, and the label that names the control.

#include <string>
#include <vector>

#include "core/control_model.h"

namespace qs::tables {

// A control's place inside its parent: left, top, width, height in pixels.
struct At {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

ControlSpec Label(std::string name, std::string text, At at);
ControlSpec TransparentLabel(std::string name, std::string text, At at);
// A label whose text wraps over several lines (descriptions and help texts).
ControlSpec TextBlock(std::string name, std::string text, At at);
// `buddy` names the label beside the box that a screen reader reads for it; empty when there is none.
ControlSpec Edit(std::string name, std::string text, At at, std::string buddy = {});
ControlSpec Combo(std::string name, std::vector<std::string> items, int selected, At at, std::string buddy = {});
ControlSpec Check(std::string name, std::string caption, At at);
ControlSpec Radio(std::string name, std::string caption, std::string group, bool checked, At at);
ControlSpec Button(std::string name, std::string caption, At at);
ControlSpec ScriptListView(std::string name, At at);  // the two columns of a script list
ControlSpec Picture(std::string name, At at);
ControlSpec Board(std::string name, At at);
ControlSpec Group(std::string name, std::string caption, At at);
ControlSpec Tabs(std::string name, std::vector<std::string> pages, At at);
ControlSpec ShapeFrame(std::string name, At at);
ControlSpec Browser(std::string name, At at);
ControlSpec Timer(std::string name, int period_ms);
ControlSpec Balloon(std::string name);
ControlSpec FileDialog(std::string name, std::string filter);

ControlSpec Hidden(ControlSpec spec);
ControlSpec MultiLine(ControlSpec spec);

// Appends `controls` to `table` as children of `parent` (empty: the window itself), on page
// `page` of it when it is a tab control (-1 otherwise).
void AddTo(std::vector<ControlSpec>& table, const std::string& parent, int page, std::vector<ControlSpec> controls);

}  // namespace qs::tables
