#pragma once

#include <optional>
#include <string>

namespace qs {

// Which list a run reads and how it starts and ends.
enum class RunMode {
  Main,            // 主脚本
  ColourMonitor,   // 找色脚本
  PictureMonitor,  // 找图脚本
  Sub,             // 子脚本
  Editor,          // 一般脚本: the main window's step editor, single step
  AdvancedEditor,  // 高级脚本: the advanced editor's list, single step
};

std::string RunModeText(RunMode mode);
// The log line a run of this mode starts with; none for the single-step modes.
std::optional<std::string> RunStartMessage(RunMode mode);
bool IsSingleStepMode(RunMode mode);

}  // namespace qs
