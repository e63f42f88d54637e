#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/listener_list.h"

namespace qs {

enum class ControlKind { Label, Edit, Combo, CheckBox, Radio, Button };

// One row of a window's control table: the control's own name (also its widget's
// objectName), its kind and its form default. The settings file and the Qt windows are
// built from the same tables.
struct ControlSpec {
  std::string name;
  ControlKind kind = ControlKind::Label;
  std::string text;                // caption of labels and buttons, text of edit boxes
  std::vector<std::string> items;  // drop-down items
  int selected = -1;               // drop-down selection, -1 = none
  bool checked = false;            // check boxes and radio buttons
  std::string group;               // radio buttons of one group exclude each other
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
