#pragma once

#include <QString>
#include <filesystem>

#include "script/script_list.h"

class QWidget;

namespace qs {

class FileDialogRecord;
class MessageBoxPort;

// The three script-file operations of the windows, each through the window's file dialog
// opened on the scripts folder. A cancelled dialog changes nothing.
struct ScriptFileDialogs {
  FileDialogRecord& dialog;
  QWidget* owner;
  std::filesystem::path script_folder;

  // The chosen file's bare name (the text after the last slash), or "" when cancelled. Only
  // the name is kept: later runs look for it in the scripts folder.
  QString ChooseScriptName() const;
  // Replaces the list's rows with the chosen file; a file that cannot be read empties the list.
  void Import(ScriptList& list) const;
  // Writes the list's lines to the chosen file (".txt" added when the name holds none) and says
  // "  保存成功", or why the file could not be written.
  void Save(const ScriptList& list, MessageBoxPort& messages) const;
};

}  // namespace qs
