/*
 * Maps each run mode to its fixed text and builds the start message from it.
 */
#include "runner/run_mode.h"

namespace qs {

std::string RunModeText(RunMode mode) {
  switch (mode) {
    case RunMode::Main:
      return "主脚本";
    case RunMode::ColourMonitor:
      return "找色脚本";
    case RunMode::PictureMonitor:
      return "找图脚本";
    case RunMode::Sub:
      return "子脚本";
    case RunMode::Editor:
      return "一般脚本";
    case RunMode::AdvancedEditor:
      return "高级脚本";
  }
  // Reached only by a value outside the enumerators.
  return {};
}

std::optional<std::string> RunStartMessage(RunMode mode) {
  if (IsSingleStepMode(mode)) return std::nullopt;
  // Main gives "执行主脚本"; the single-step modes have already returned nothing.
  return "执行" + RunModeText(mode);
}

bool IsSingleStepMode(RunMode mode) { return mode == RunMode::Editor || mode == RunMode::AdvancedEditor; }

}  // namespace qs
