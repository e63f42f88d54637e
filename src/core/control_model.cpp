/*
 * Keeps the changing state of one window's controls in a map keyed by name, filled from the
 * window's table at construction, and tells listeners which control changed. Readers copy values
 * out under the mutex. Setters go through Modify, except SetChecked, which may change several
 * controls in one step. Both note what changed under the lock and notify after releasing it, so a
 * listener can read the model without deadlocking. Setting a value equal to the stored one
 * notifies nobody.
 */
#include "core/control_model.h"

#include <stdexcept>

#include "core/line_breaks.h"

namespace qs {

ControlModel::ControlModel(std::string window, const std::vector<ControlSpec>& table) : window_(std::move(window)) {
  for (const ControlSpec& spec : table) {
    ControlState state;
    state.kind = spec.kind;
    state.text = spec.text;
    state.items = spec.items;
    state.selected = spec.selected;
    state.checked = spec.checked;
    state.group = spec.group;
    state.visible = spec.visible;
    state.multi_line = spec.multi_line;
    if (spec.kind == ControlKind::Edit && !spec.multi_line) state.text = FlattenLineBreaks(state.text);
    // emplace leaves an existing entry alone and returns false, so a repeated name stops
    // construction instead of silently losing the second row.
    if (!states_.emplace(spec.name, std::move(state)).second) {
      throw std::invalid_argument("control named twice in " + window_ + ": " + spec.name);
    }
    order_.push_back(spec.name);
  }
}

bool ControlModel::Has(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return states_.count(name) != 0;
}

// Needs no lock: order_ is filled in the constructor and does not change afterwards.
std::vector<std::string> ControlModel::Names() const { return order_; }

// Does not lock, because its callers already hold mutex_, which one thread cannot take twice. The
// reference may be used only while that lock is held.
ControlState& ControlModel::Find(const std::string& name) {
  auto it = states_.find(name);
  if (it == states_.end()) throw std::out_of_range("no control " + name + " in " + window_);
  return it->second;
}

const ControlState& ControlModel::Find(const std::string& name) const {
  auto it = states_.find(name);
  if (it == states_.end()) throw std::out_of_range("no control " + name + " in " + window_);
  return it->second;
}

ControlState ControlModel::State(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return Find(name);
}

std::string ControlModel::Text(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return Find(name).text;
}

int ControlModel::SelectedIndex(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return Find(name).selected;
}

bool ControlModel::Checked(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return Find(name).checked;
}

bool ControlModel::Enabled(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return Find(name).enabled;
}

std::uint32_t ControlModel::Colour(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return Find(name).colour;
}

bool ControlModel::Visible(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return Find(name).visible;
}

// `change` edits the state under the lock and returns whether it altered anything; that result
// decides whether listeners are called once the inner scope has released the mutex.
template <typename Change>
void ControlModel::Modify(const std::string& name, Change change) {
  bool changed = false;
  {
    std::lock_guard lock(mutex_);
    changed = change(Find(name));
  }
  if (changed) listeners_.Notify(name);
}

void ControlModel::SetText(const std::string& name, const std::string& text) {
  Modify(name, [&](ControlState& s) {
    // Flattened before the comparison: otherwise setting the same text with line breaks again
    // would differ from the stored form and notify each time.
    std::string stored = s.kind == ControlKind::Edit && !s.multi_line ? FlattenLineBreaks(text) : text;
    return s.text != stored ? (s.text = std::move(stored), true) : false;
  });
}

void ControlModel::SetSelectedIndex(const std::string& name, int index) {
  Modify(name, [&](ControlState& s) { return s.selected != index ? (s.selected = index, true) : false; });
}

void ControlModel::SetEnabled(const std::string& name, bool enabled) {
  Modify(name, [&](ControlState& s) { return s.enabled != enabled ? (s.enabled = enabled, true) : false; });
}

void ControlModel::SetColour(const std::string& name, std::uint32_t colour) {
  Modify(name, [&](ControlState& s) { return s.colour != colour ? (s.colour = colour, true) : false; });
}

void ControlModel::SetVisible(const std::string& name, bool visible) {
  Modify(name, [&](ControlState& s) { return s.visible != visible ? (s.visible = visible, true) : false; });
}

// New items keep the selection when it still names an item; otherwise nothing is selected.
void ControlModel::SetItems(const std::string& name, std::vector<std::string> items) {
  Modify(name, [&](ControlState& s) {
    if (s.items == items) return false;
    s.items = std::move(items);
    // After a cut from five items to three, a selection of 3 or 4 becomes -1, while 2 stays even
    // if that position now holds other text.
    if (s.selected >= static_cast<int>(s.items.size())) s.selected = -1;
    return true;
  });
}

void ControlModel::SetChecked(const std::string& name, bool checked) {
  std::vector<std::string> changed;
  {
    std::lock_guard lock(mutex_);
    ControlState& target = Find(name);
    if (target.checked != checked) {
      target.checked = checked;
      changed.push_back(name);
    }
    // Also runs when the target was already ticked, which clears peers that the table ticked as
    // well. Unticking touches no peer, so a group may end up with none ticked. Radio buttons with
    // an empty group name exclude each other too.
    if (checked && target.kind == ControlKind::Radio) {
      for (const std::string& other : order_) {
        ControlState& peer = states_.at(other);
        if (other != name && peer.kind == ControlKind::Radio && peer.group == target.group && peer.checked) {
          peer.checked = false;
          changed.push_back(other);
        }
      }
    }
  }
  // The target comes first if it changed, then its peers in table order. The whole switch is
  // stored before the first call, so listeners are not shown a half-done one.
  for (const std::string& changed_name : changed) listeners_.Notify(changed_name);
}

int ControlModel::Subscribe(Listener listener) { return listeners_.Add(std::move(listener)); }

void ControlModel::Unsubscribe(int id) { listeners_.Remove(id); }

}  // namespace qs
