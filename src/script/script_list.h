#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "core/listener_list.h"
#include "script/script_file.h"

namespace qs {

// What changed in a list. A view keeps its selection and scroll position on a RowText change
// (one row's text, named by `row`) and rebuilds itself only when all rows were replaced.
struct ScriptListChange {
  enum Kind { Rows, RowText, Selection, ScrollTarget };
  ScriptListChange(Kind change_kind, int changed_row = -1)
      : kind(change_kind), row(changed_row) {}  // implicit: a plain kind is a change
  bool operator==(const ScriptListChange&) const = default;

  Kind kind;
  int row;  // the row of a RowText change; -1 otherwise
};

// A two-column script list (number text, line text) with a selected row and a scroll
// request, shared by the runner threads and the GUI. Only real changes are announced, so a
// runner that re-selects the same row does not flood the GUI.
class ScriptList {
 public:
  using Listener = ListenerList<ScriptListChange>::Listener;

  explicit ScriptList(std::string name) : name_(std::move(name)) {}
  ScriptList(const ScriptList&) = delete;
  ScriptList& operator=(const ScriptList&) = delete;

  const std::string& Name() const { return name_; }

  std::vector<ScriptRow> Rows() const;
  int RowCount() const;
  // Column 1 of `row`; the empty text for a row that does not exist.
  std::string LineText(int row) const;
  std::vector<std::string> LineTexts() const;

  // Replacing the rows clears the selection.
  void SetRows(std::vector<ScriptRow> rows);
  // Rows numbered 1, 2, 3 ... from the given lines.
  void SetLines(const std::vector<std::string>& lines);
  void Clear();
  void SetLineText(int row, const std::string& text);
  // A new row at `position` (clamped to 0 ... RowCount()) with an empty number; the selected
  // row stays the same row, so its index moves on when the new row goes before it.
  void InsertLine(int position, const std::string& text);
  // Removes `row` (nothing when it does not exist); the selection keeps its index and is
  // cleared when that index is past the new end.
  void RemoveRow(int row);
  // Column 0 of every row becomes 1, 2, 3 ...
  void Renumber();
  // Exchanges the line texts of two existing rows; the numbers stay where they are.
  void SwapLineTexts(int a, int b);

  int SelectedRow() const;  // -1 when none
  void Select(int row);     // -1 clears the selection
  int ScrollTarget() const;
  void ScrollTo(int row);

  int Subscribe(Listener listener) { return listeners_.Add(std::move(listener)); }
  void Unsubscribe(int id) { listeners_.Remove(id); }

 private:
  std::string name_;
  mutable std::mutex mutex_;
  std::vector<ScriptRow> rows_;
  int selected_ = -1;
  int scroll_target_ = -1;
  ListenerList<ScriptListChange> listeners_;
};

}  // namespace qs
