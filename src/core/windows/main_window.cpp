#include "core/window_tables.h"
#include "core/windows/main_window_parts.h"

namespace qs {

// 252 controls: the binding group with its 11 controls, the tab control, the six pages
// (17, 68, 71, 27, 49 and 5 controls with their group boxes, timers and what the boxes hold),
// the status line and the file dialog.
const WindowSpec& MainWindowSpec() {
  static const WindowSpec spec = [] {
    WindowSpec window{"主窗口", "青梭1.173 免费版", 300, 513, 50, 50, {}};
    tables::AddBindingAndTabs(window.controls);
    tables::AddScriptPage(window.controls);
    tables::AddColourPage(window.controls);
    tables::AddPicturePage(window.controls);
    tables::AddEditorPage(window.controls);
    tables::AddSettingsPage(window.controls);
    tables::AddToolsPage(window.controls);
    tables::AddStatusAndDialog(window.controls);
    return window;
  }();
  return spec;
}

}  // namespace qs
