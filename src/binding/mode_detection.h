#pragma once

#include <chrono>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "automation/automation_plugin.h"
#include "automation/platform_services.h"
#include "core/image.h"

namespace qs {

// Which background display mode can read a window where the screen does not show it. A small
// reference area near the window's bottom-right corner is captured in the foreground mode while
// the whole window is on the screen; the window is then pushed 50 pixels past the screen's right
// edge, which takes that area off the screen, and each background mode in turn is bound and
// searched for the reference picture. The first mode that finds it is the answer.

// The window system and the target need time to settle after each move, bind and unbind.
inline constexpr std::chrono::milliseconds kModeSettlingDelay{1000};
// How far the window goes past the screen's right edge.
inline constexpr int kOffScreenShift = 50;

// The background modes in the order they are tried, with what is said when one works.
struct BackgroundModeRow {
  const char* mode;
  const char* message;
};
const std::vector<BackgroundModeRow>& BackgroundModeRows();

inline constexpr char kModeDetectionCaption[] = "青梭提示!";
inline constexpr char kNoWindowForDetection[] = "请先取窗口句柄";
inline constexpr char kNoBackgroundMode[] = "没有找到合适的后台图色模式，请选手动测试";

struct ModeDetectionResult {
  enum class End {
    NoWindow,   // none picked, or it is gone: nothing was moved or bound
    Found,      // `mode` found the reference picture
    NoneFound,  // no mode found it (or the reference could not be captured)
    Stopped,    // asked to stop before the end
  };
  End end = End::NoWindow;
  std::string mode;
  std::optional<Image> reference;  // the reference picture, when one was captured
};

// The message a detection ends with; empty for a stopped one, which ends quietly.
std::string ModeDetectionMessage(const ModeDetectionResult& result);

// Runs one detection on the calling thread through `plugin` (an object of its own: the search
// path it sets is its own). The reference picture is written into a private temporary folder,
// removed at the end, so no user's file is ever replaced. Whatever the end, the window is back
// where it was and nothing is bound. Every settling wait, and the search, ends early on `stop`.
ModeDetectionResult DetectBackgroundMode(AutomationPlugin& plugin, PlatformServices& platform, WindowHandle window,
                                         std::chrono::milliseconds settle, std::stop_token stop);

}  // namespace qs
