#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/listener_list.h"

namespace qs {

// Every kind of control the windows hold. Labels, edit boxes, drop-downs, check boxes, radio
// buttons and buttons carry state the program reads and writes; the others are views (list
// views show a ScriptList, picture boxes a PictureModel) or containers that hold other controls.
enum class ControlKind {
  Label,
  TransparentLabel,
  Edit,
  Combo,
  CheckBox,
  Radio,
  Button,
  ListView,
  PictureBox,
  DrawingBoard,
  GroupBox,
  TabControl,  // its items are the page captions, its selection the current page
  Shape,       // a frame that holds controls
  Browser,
  BalloonTip,
  FileDialog,
  Timer,  // its text is the period in ms
};

// One row of a window's control table: the control's own name (also its widget's
// objectName), its kind, its form default and its place. The settings file, the models the
// runner reads and the Qt windows are all built from the same tables.
struct ControlSpec {
  std::string name;
  ControlKind kind = ControlKind::Label;
  std::string text;                // caption of labels and buttons, text of edit boxes
  std::vector<std::string> items;  // drop-down items, tab captions, list view column titles
  int selected = -1;               // drop-down selection or tab page, -1 = none
  bool checked = false;            // check boxes and radio buttons
  std::string group;               // radio buttons of one group exclude each other

  // Where the control sits: inside `parent` (a group box, shape, drawing board or tab
  // control; empty: the window itself), on page `page` when the parent is a tab control,
  // at (x, y) in the parent's client area, width by height pixels.
  std::string parent;
  int page = -1;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  // The label beside an edit box or drop-down that names it for a screen reader.
  std::string buddy;
  // Edit boxes that hold several lines (the run log); labels whose text wraps (descriptions, help).
  bool multi_line = false;
  bool visible = true;
};

// One window: an id that names it in code and tests ("主窗口", "快捷键窗口", ...), the title
// (empty for the frameless tools), the client size, a position when the program places it
// (none: left to the window manager), and its controls in table order.
struct WindowSpec {
  std::string id;
  std::string title;
  int width = 0;
  int height = 0;
  int x = -1;  // -1: no position of its own
  int y = -1;
  std::vector<ControlSpec> controls;
};

struct ControlState {
  ControlKind kind = ControlKind::Label;
  std::string text;
  std::vector<std::string> items;
  int selected = -1;
  bool checked = false;
  bool enabled = true;
  std::uint32_t colour = 0x000000;  // text colour as 0xRRGGBB
  std::string group;
  bool visible = true;
  bool multi_line = false;
};

// The state of one window's controls, addressed by control name. Any thread may read and
// write; listeners hear about every change on the writing thread (a GUI forwards them to its
// own thread) and are never called with the model's lock held. An unknown name is a
// programming error and throws std::out_of_range.
class ControlModel {
 public:
  using Listener = std::function<void(const std::string& name)>;

  ControlModel(std::string window, const std::vector<ControlSpec>& table);
  ControlModel(const ControlModel&) = delete;
  ControlModel& operator=(const ControlModel&) = delete;

  const std::string& Window() const { return window_; }
  bool Has(const std::string& name) const;
  std::vector<std::string> Names() const;  // in table order
  ControlState State(const std::string& name) const;

  std::string Text(const std::string& name) const;
  // One-line edit boxes never hold a line break: their text is stored flattened
  // (FlattenLineBreaks), whoever sets it.
  void SetText(const std::string& name, const std::string& text);
  int SelectedIndex(const std::string& name) const;
  void SetSelectedIndex(const std::string& name, int index);
  bool Checked(const std::string& name) const;
  // Ticking a radio button unticks the other radio buttons of its group.
  void SetChecked(const std::string& name, bool checked);
  bool Enabled(const std::string& name) const;
  void SetEnabled(const std::string& name, bool enabled);
  std::uint32_t Colour(const std::string& name) const;
  void SetColour(const std::string& name, std::uint32_t colour);
  bool Visible(const std::string& name) const;
  void SetVisible(const std::string& name, bool visible);
  void SetItems(const std::string& name, std::vector<std::string> items);

  int Subscribe(Listener listener);
  void Unsubscribe(int id);

 private:
  template <typename Change>
  void Modify(const std::string& name, Change change);
  ControlState& Find(const std::string& name);
  const ControlState& Find(const std::string& name) const;

  std::string window_;
  std::vector<std::string> order_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, ControlState> states_;
  ListenerList<const std::string&> listeners_;
};

}  // namespace qs
