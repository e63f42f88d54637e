/*
 * Keeps the rows, the selected index and the scroll target behind one mutex and tells listeners
 * what changed. The changing methods share one pattern: compare and modify under the lock, leave
 * the locked block, then notify. The mutex is not recursive, so notifying inside the block would
 * deadlock a listener that reads the list. By the time a listener runs, another thread may have
 * changed the list again, so it should read the current state. Readers return copies, which stay
 * valid after the lock is gone.
 */
#include "script/script_list.h"

#include <cstddef>
#include <utility>

namespace qs {

namespace {

bool SameRows(const std::vector<ScriptRow>& a, const std::vector<ScriptRow>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].number != b[i].number || a[i].text != b[i].text) return false;
  }
  return true;
}

}  // namespace

std::vector<ScriptRow> ScriptList::Rows() const {
  std::lock_guard lock(mutex_);
  return rows_;
}

int ScriptList::RowCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(rows_.size());
}

std::string ScriptList::LineText(int row) const {
  std::lock_guard lock(mutex_);
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return {};
  return rows_[static_cast<std::size_t>(row)].text;
}

std::vector<std::string> ScriptList::LineTexts() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> texts;
  texts.reserve(rows_.size());
  for (const ScriptRow& row : rows_) texts.push_back(row.text);
  return texts;
}

// Equal rows are not announced, but the selection is cleared all the same, so a call may announce
// Selection alone. The scroll target is left as it was.
void ScriptList::SetRows(std::vector<ScriptRow> rows) {
  bool rows_changed = false;
  bool selection_changed = false;
  {
    std::lock_guard lock(mutex_);
    if (!SameRows(rows_, rows)) {
      rows_ = std::move(rows);
      rows_changed = true;
    }
    selection_changed = selected_ != -1;
    selected_ = -1;
  }
  if (rows_changed) listeners_.Notify(ScriptListChange::Rows);
  if (selection_changed) listeners_.Notify(ScriptListChange::Selection);
}

// Goes through SetRows, so setting the same lines again announces no row change.
void ScriptList::SetLines(const std::vector<std::string>& lines) {
  std::vector<ScriptRow> rows;
  rows.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) rows.push_back({std::to_string(i + 1), lines[i]});
  SetRows(std::move(rows));
}

void ScriptList::Clear() { SetRows({}); }

void ScriptList::SetLineText(int row, const std::string& text) {
  {
    std::lock_guard lock(mutex_);
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return;
    std::string& current = rows_[static_cast<std::size_t>(row)].text;
    if (current == text) return;
    current = text;
  }
  listeners_.Notify({ScriptListChange::RowText, row});
}

void ScriptList::InsertLine(int position, const std::string& text) {
  bool selection_changed = false;
  {
    std::lock_guard lock(mutex_);
    const int count = static_cast<int>(rows_.size());
    // With 3 rows, -1 becomes 0 and 9 becomes 3, which appends.
    position = position < 0 ? 0 : (position > count ? count : position);
    rows_.insert(rows_.begin() + position, ScriptRow{"", text});
    // With row 2 selected, inserting at 2 moves the selection to 3 and inserting at 3 leaves it.
    // No selection is -1 and never reaches a clamped position.
    if (selected_ >= position) {
      ++selected_;
      selection_changed = true;
    }
  }
  listeners_.Notify(ScriptListChange::Rows);
  if (selection_changed) listeners_.Notify(ScriptListChange::Selection);
}

void ScriptList::RemoveRow(int row) {
  bool selection_changed = false;
  {
    std::lock_guard lock(mutex_);
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return;
    rows_.erase(rows_.begin() + row);
    // The cast keeps the comparison signed; against an unsigned size, -1 would count as past the
    // end. With rows A, B, C and index 1 selected, removing A leaves index 1, now C; with index 2
    // selected, any removal clears it.
    if (selected_ >= static_cast<int>(rows_.size())) {
      selected_ = -1;
      selection_changed = true;
    }
  }
  listeners_.Notify(ScriptListChange::Rows);
  if (selection_changed) listeners_.Notify(ScriptListChange::Selection);
}

// Announced as one Rows change, since RowText names a single row's text and the numbers of many
// may change here.
void ScriptList::Renumber() {
  {
    std::lock_guard lock(mutex_);
    bool changed = false;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      std::string number = std::to_string(i + 1);
      if (rows_[i].number == number) continue;
      rows_[i].number = std::move(number);
      changed = true;
    }
    if (!changed) return;
  }
  listeners_.Notify(ScriptListChange::Rows);
}

void ScriptList::SwapLineTexts(int a, int b) {
  {
    std::lock_guard lock(mutex_);
    const auto exists = [this](int row) { return row >= 0 && static_cast<std::size_t>(row) < rows_.size(); };
    if (!exists(a) || !exists(b) || a == b) return;
    std::swap(rows_[static_cast<std::size_t>(a)].text, rows_[static_cast<std::size_t>(b)].text);
  }
  // Both texts are already exchanged when the first listener runs, so it never sees one line
  // twice.
  listeners_.Notify({ScriptListChange::RowText, a});
  listeners_.Notify({ScriptListChange::RowText, b});
}

int ScriptList::SelectedRow() const {
  std::lock_guard lock(mutex_);
  return selected_;
}

void ScriptList::Select(int row) {
  // All negative values become -1, so clearing an empty selection with -5 is still seen as no
  // change.
  if (row < 0) row = -1;
  {
    std::lock_guard lock(mutex_);
    if (selected_ == row) return;
    selected_ = row;
  }
  listeners_.Notify(ScriptListChange::Selection);
}

int ScriptList::ScrollTarget() const {
  std::lock_guard lock(mutex_);
  return scroll_target_;
}

// The target stays stored after it is announced, so asking for the same row again is silent until
// another value, such as -1, has come between.
void ScriptList::ScrollTo(int row) {
  if (row < 0) row = -1;
  {
    std::lock_guard lock(mutex_);
    if (scroll_target_ == row) return;
    scroll_target_ = row;
  }
  listeners_.Notify(ScriptListChange::ScrollTarget);
}

}  // namespace qs
