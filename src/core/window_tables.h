#pragma once

#include <vector>

#include "core/control_model.h"

namespace qs {

// The eight windows of the program, each as one table of its controls (names, kinds,
// captions, items, defaults, places). The Qt windows are built from these tables and the
// models the rest of the program reads are made from the same rows.
const WindowSpec& MainWindowSpec();         // "主窗口"
const WindowSpec& MagnifierWindowSpec();    // "放大镜窗口"
const WindowSpec& HotkeyWindowSpec();       // "快捷键窗口"
const WindowSpec& AdvancedEditorSpec();     // "高级脚本编辑器"
const WindowSpec& FullScreenCaptureSpec();  // "全屏窗口"
const WindowSpec& ScreenshotToolSpec();     // "截图工具"
const WindowSpec& SelectionFrameSpec();     // "选择框窗口"
const WindowSpec& DebugWindowSpec();        // "调试信息窗口"

// All eight, main window first.
std::vector<const WindowSpec*> AllWindowSpecs();

}  // namespace qs
