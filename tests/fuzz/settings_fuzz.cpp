// config.ini as anyone may have left it (edited by hand, copied from another machine, cut short):
// loading it into the main window's controls, saving them and loading the saved file into fresh
// controls must give the same states as the first load. A difference means a setting the user
// sees changes on its own at the next start. One difference is the design's: a loop count or
// time whose radio button is not selected is never written (a file with several loop buttons
// chosen selects only the last, yet fills every box it chose), so those boxes are not compared.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "core/control_model.h"
#include "core/main_window_controls.h"
#include "core/settings_file.h"
#include "core/settings_table.h"
#include "fuzz_input_file.h"

namespace {

std::unique_ptr<qs::ControlModel> MainWindowModel() {
  return std::make_unique<qs::ControlModel>("主窗口", qs::MainWindowControls());
}

// The loop amounts whose radio button `loaded` leaves unselected: a save does not write them.
std::set<std::string> UnsavedBoxes(const qs::ControlModel& loaded) {
  std::set<std::string> boxes;
  for (const qs::SettingsRow& row : qs::SettingsTable()) {
    if (!row.chosen_by.empty() && !loaded.Checked(row.chosen_by)) boxes.insert(row.control);
  }
  return boxes;
}

// Every state a settings entry can give a control, one line per control.
std::string Snapshot(const qs::ControlModel& controls, const std::set<std::string>& skipped_texts) {
  std::string all;
  for (const std::string& name : controls.Names()) {
    const qs::ControlState state = controls.State(name);
    const std::string text = skipped_texts.count(name) != 0 ? "(not saved)" : state.text;
    all += name + " [" + text + "] " + std::to_string(state.selected) + (state.checked ? " ticked" : "") + "\n";
  }
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path path = qs::fuzz::WriteInputFile("config.ini", data, size);

  const auto first = MainWindowModel();
  if (!LoadSettings(path, *first)) return 0;  // refused (too large, say): nothing to compare
  std::string error;
  if (!SaveSettings(path, *first, &error)) {
    std::fprintf(stderr, "save failed: %s\n", error.c_str());
    std::abort();
  }
  const auto second = MainWindowModel();
  if (!LoadSettings(path, *second)) std::abort();
  const std::set<std::string> unsaved = UnsavedBoxes(*first);
  const std::string before = Snapshot(*first, unsaved);
  const std::string after = Snapshot(*second, unsaved);
  if (before != after) {
    std::fprintf(stderr, "first load:\n%s\nafter a save, loaded again:\n%s\n", before.c_str(), after.c_str());
    std::abort();
  }
  return 0;
}
