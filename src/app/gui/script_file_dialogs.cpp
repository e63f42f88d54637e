/*
 * Turns paths chosen in file dialogs into a script name, the rows of a list or a written file. An
 * empty path means nothing was chosen, and each method then returns without touching list or disk.
 */
#include "app/gui/script_file_dialogs.h"

#include "app/gui/file_dialog_record.h"
#include "app/gui/qt_text.h"
#include "runner/message_box.h"
#include "script/script_file.h"

namespace qs {
namespace {

std::filesystem::path PathOf(const QString& chosen) { return std::filesystem::path(chosen.toStdString()); }

}  // namespace

QString ScriptFileDialogs::ChooseScriptName() const {
  const QString chosen = dialog.ChooseFileToOpen(owner, ToQString(script_folder.string()));
  if (chosen.isEmpty()) return {};
  // "/a/b/x.txt" has its last slash at 4, so the name starts at 5: "x.txt". Without a slash, -1 +
  // 1 keeps the whole text.
  return chosen.mid(chosen.lastIndexOf('/') + 1);
}

void ScriptFileDialogs::Import(ScriptList& list) const {
  const QString chosen = dialog.ChooseFileToOpen(owner, ToQString(script_folder.string()));
  if (chosen.isEmpty()) return;
  // Read-only script files import too: importing never writes the file.
  auto rows = ReadScriptFile(PathOf(chosen), ScriptOpenMode::ReadOnly);
  if (rows) {
    list.SetRows(std::move(*rows));
  } else {
    // A file that cannot be read leaves the list empty rather than with its former rows.
    list.Clear();
  }
}

void ScriptFileDialogs::Save(const ScriptList& list, MessageBoxPort& messages) const {
  QString chosen = dialog.ChooseFileToSave(owner, ToQString(script_folder.string()));
  if (chosen.isEmpty()) return;
  // "job" becomes "job.txt"; "job.txt" stays as it is.
  if (!chosen.contains(".txt")) chosen += ".txt";
  if (WriteScriptFile(PathOf(chosen), list.LineTexts())) {
    messages.ShowMessage("  保存成功", "青梭提示!", MessageIcon::None);
  } else {
    messages.ShowMessage("脚本保存失败: " + chosen.toStdString(), "青梭提示!", MessageIcon::Warning);
  }
}

}  // namespace qs
