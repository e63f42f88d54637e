#include "core/settings_file.h"

#include <optional>
#include <stdexcept>

#include "core/ini_file.h"
#include "core/number_text.h"
#include "core/settings_table.h"

namespace qs {

namespace {

const SettingsRow& RowOf(const std::string& control) {
  for (const SettingsRow& row : SettingsTable()) {
    if (row.control == control) return row;
  }
  throw std::out_of_range("no settings entry for " + control);
}

// The stored index when it names an item, else item 0. The index is the value's leading number.
int ComboIndex(const std::optional<std::string>& value, std::size_t item_count) {
  if (!value) return 0;
  const int index = ReadTruncatedInt(*value);
  return index >= 0 && static_cast<std::size_t>(index) < item_count ? index : 0;
}

void LoadRow(const IniDocument& file, const SettingsRow& row, ControlModel& controls) {
  const std::optional<std::string> value = file.Value(row.section, row.key);
  switch (row.kind) {
    case ControlKind::Edit: {
      bool chosen = true;
      if (!row.chosen_by.empty()) {
        const SettingsRow& choice = RowOf(row.chosen_by);
        chosen = file.Value(choice.section, choice.key) == "1";
      }
      controls.SetText(row.control, chosen ? value.value_or("") : "");
      break;
    }
    case ControlKind::Combo:
      controls.SetSelectedIndex(row.control, ComboIndex(value, controls.State(row.control).items.size()));
      break;
    case ControlKind::CheckBox:
      controls.SetChecked(row.control, value == "0");
      break;
    case ControlKind::Radio:
      controls.SetChecked(row.control, value == "1");
      break;
    default:
      break;
  }
}

// A line break would end the entry and start a line of its own in the file.
std::string OneLine(const std::string& text) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // the LF gives the blank
    if (text[i] == '\n') {
      line += ' ';
    } else if (text[i] != '\r') {
      line += text[i];
    }
  }
  return line;
}

// The stored text of a row, or nullopt when the row is not written.
std::optional<std::string> SavedValue(const SettingsRow& row, const ControlModel& controls) {
  switch (row.kind) {
    case ControlKind::Edit:
      if (!row.chosen_by.empty() && !controls.Checked(row.chosen_by)) return std::nullopt;
      return OneLine(controls.Text(row.control));
    case ControlKind::Combo:
      return std::to_string(controls.SelectedIndex(row.control));
    case ControlKind::CheckBox:
      return controls.Checked(row.control) ? "0" : "1";
    case ControlKind::Radio:
      return controls.Checked(row.control) ? "1" : "0";
    default:
      return std::nullopt;
  }
}

bool Fail(std::string* error, const std::filesystem::path& path, const std::string& reason) {
  if (error != nullptr) *error = "cannot save the settings to " + path.string() + ": " + reason;
  return false;
}

}  // namespace

bool LoadSettings(const std::filesystem::path& path, ControlModel& controls, IniRefusal* refusal) {
  const std::optional<IniDocument> file = ReadIniDocument(path, refusal);
  if (!file) return false;
  // Every loop button and box is set, so none keeps a selection or a text the file does not give.
  for (const SettingsRow& row : SettingsTable()) LoadRow(*file, row, controls);
  return true;
}

bool SaveSettings(const std::filesystem::path& path, const ControlModel& controls, std::string* error,
                  bool replace_refused) {
  std::string reason;
  std::optional<IniDocument> file = ReadIniForUpdate(path, &reason, replace_refused);
  if (!file) return Fail(error, path, reason);
  std::string previous_section;
  for (const SettingsRow& row : SettingsTable()) {
    if (const std::optional<std::string> value = SavedValue(row, controls)) {
      // Nothing of ours holds a line break or "=" in a name, and values are made one line.
      file->Set(row.section, row.key, *value, previous_section);
    }
    previous_section = row.section;
  }
  if (!WriteIniDocument(path, *file, &reason)) return Fail(error, path, reason);
  return true;
}

}  // namespace qs
