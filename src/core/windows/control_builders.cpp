/*
 * Turns the short calls of the window tables into ControlSpec rows. A builder goes through Make
 * for name, kind, text and place, then fills the few fields its kind needs. Hidden and MultiLine
 * change a finished row, and AddTo sets parent and page as it appends the rows to a table; no
 * builder sets those two before that.
 */
#include "core/windows/control_builders.h"

#include <utility>

#include "core/control_items.h"

namespace qs::tables {

namespace {

// Fields not named here keep the defaults of ControlSpec, so a builder sets only what differs. The
// strings arrive by value and are moved in, which spares a copy for temporaries.
ControlSpec Make(std::string name, ControlKind kind, std::string text, At at) {
  ControlSpec spec;
  spec.name = std::move(name);
  spec.kind = kind;
  spec.text = std::move(text);
  spec.x = at.x;
  spec.y = at.y;
  spec.width = at.width;
  spec.height = at.height;
  return spec;
}

}  // namespace

ControlSpec Label(std::string name, std::string text, At at) {
  return Make(std::move(name), ControlKind::Label, std::move(text), at);
}

ControlSpec TransparentLabel(std::string name, std::string text, At at) {
  return Make(std::move(name), ControlKind::TransparentLabel, std::move(text), at);
}

ControlSpec TextBlock(std::string name, std::string text, At at) {
  return MultiLine(Label(std::move(name), std::move(text), at));
}

ControlSpec Edit(std::string name, std::string text, At at, std::string buddy) {
  ControlSpec spec = Make(std::move(name), ControlKind::Edit, std::move(text), at);
  spec.buddy = std::move(buddy);
  return spec;
}

// `selected` counts from 0, with -1 for no choice; the text stays empty because the choices travel
// in items.
ControlSpec Combo(std::string name, std::vector<std::string> items, int selected, At at, std::string buddy) {
  ControlSpec spec = Make(std::move(name), ControlKind::Combo, {}, at);
  spec.items = std::move(items);
  spec.selected = selected;
  spec.buddy = std::move(buddy);
  return spec;
}

ControlSpec Check(std::string name, std::string caption, At at) {
  return Make(std::move(name), ControlKind::CheckBox, std::move(caption), at);
}

ControlSpec Radio(std::string name, std::string caption, std::string group, bool checked, At at) {
  ControlSpec spec = Make(std::move(name), ControlKind::Radio, std::move(caption), at);
  spec.group = std::move(group);
  spec.checked = checked;
  return spec;
}

ControlSpec Button(std::string name, std::string caption, At at) {
  return Make(std::move(name), ControlKind::Button, std::move(caption), at);
}

// The columns go into items, the same field that holds a combo's choices and a tab control's page
// titles.
ControlSpec ScriptListView(std::string name, At at) {
  ControlSpec spec = Make(std::move(name), ControlKind::ListView, {}, at);
  spec.items = ScriptListColumns();
  return spec;
}

ControlSpec Picture(std::string name, At at) { return Make(std::move(name), ControlKind::PictureBox, {}, at); }

ControlSpec Board(std::string name, At at) { return Make(std::move(name), ControlKind::DrawingBoard, {}, at); }

ControlSpec Group(std::string name, std::string caption, At at) {
  return Make(std::move(name), ControlKind::GroupBox, std::move(caption), at);
}

ControlSpec Tabs(std::string name, std::vector<std::string> pages, At at) {
  ControlSpec spec = Make(std::move(name), ControlKind::TabControl, {}, at);
  spec.items = std::move(pages);
  spec.selected = 0;
  return spec;
}

ControlSpec ShapeFrame(std::string name, At at) { return Make(std::move(name), ControlKind::Shape, {}, at); }

ControlSpec Browser(std::string name, At at) { return Make(std::move(name), ControlKind::Browser, {}, at); }

// A timer has no place on the window, and its period travels in the text as decimal digits: 100
// becomes "100".
ControlSpec Timer(std::string name, int period_ms) {
  return Make(std::move(name), ControlKind::Timer, std::to_string(period_ms), {});
}

ControlSpec Balloon(std::string name) { return Make(std::move(name), ControlKind::BalloonTip, {}, {}); }

ControlSpec FileDialog(std::string name, std::string filter) {
  return Make(std::move(name), ControlKind::FileDialog, std::move(filter), {});
}

// Takes the row by value and hands it back, so it can wrap another builder inside a table, as in
// Hidden(Label(...)).
ControlSpec Hidden(ControlSpec spec) {
  spec.visible = false;
  return spec;
}

ControlSpec MultiLine(ControlSpec spec) {
  spec.multi_line = true;
  return spec;
}

// Overwrites parent and page in each row and keeps the given order. `parent` must not refer to a
// string inside `table`, since push_back may move the rows while it is still being read.
void AddTo(std::vector<ControlSpec>& table, const std::string& parent, int page, std::vector<ControlSpec> controls) {
  for (ControlSpec& spec : controls) {
    spec.parent = parent;
    spec.page = page;
    table.push_back(std::move(spec));
  }
}

}  // namespace qs::tables
