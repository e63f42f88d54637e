/*
 * Gathers pointers to the eight window specs into one list; the specs themselves are not copied.
 */
#include "core/window_tables.h"

namespace qs {

std::vector<const WindowSpec*> AllWindowSpecs() {
  return {&MainWindowSpec(),        &MagnifierWindowSpec(), &HotkeyWindowSpec(),   &AdvancedEditorSpec(),
          &FullScreenCaptureSpec(), &ScreenshotToolSpec(),  &SelectionFrameSpec(), &DebugWindowSpec()};
}

}  // namespace qs
