/*
 * Maps a run mode to the list member itself, not a copy, so rows a caller sets through the
 * reference are what later runs read.
 */
#include "runner/script_lists.h"

namespace qs {

ScriptList& ScriptLists::ForMode(RunMode mode) {
  switch (mode) {
    case RunMode::Main:
      return main;
    case RunMode::ColourMonitor:
      return colour_monitor;
    case RunMode::PictureMonitor:
      return picture_monitor;
    case RunMode::Sub:
      return sub;
    case RunMode::Editor:
      return editor;
    case RunMode::AdvancedEditor:
      return advanced_editor;
  }
  // Reached by a value without a case above.
  return main;
}

}  // namespace qs
