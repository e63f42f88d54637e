#include "binding/mode_detection.h"

#include "automation/automation_calls.h"
#include "core/bmp_file.h"
#include "core/private_folder.h"
#include "core/run_flag.h"

namespace qs {
namespace {

constexpr char kReferenceName[] = "测试.bmp";
// The reference area runs from (W - 40, H - 40) up to (W - 5, H - 5) of the client area, and
// the search covers the 50 x 50 pixels in the client's bottom-right corner.
constexpr int kReferenceInset = 40;
constexpr int kReferenceMargin = 5;
constexpr int kSearchInset = 50;
constexpr double kSearchSimilarity = 0.7;

// At every end once the window has been moved: nothing stays bound, and the window goes back
// to where the user had it.
class PutBack {
 public:
  PutBack(AutomationPlugin& plugin, WindowHandle window, ScreenRect place)
      : plugin_(plugin), window_(window), place_(place) {}
  ~PutBack() {
    plugin_.UnBindWindow();
    plugin_.MoveWindow(window_, place_.x, place_.y);
  }
  PutBack(const PutBack&) = delete;
  PutBack& operator=(const PutBack&) = delete;

 private:
  AutomationPlugin& plugin_;
  WindowHandle window_;
  ScreenRect place_;
};

bool BindWithNormalInput(AutomationPlugin& plugin, WindowHandle window, const std::string& display) {
  return plugin.BindWindow(window, display, "normal", "normal", 0) == 1;
}

}  // namespace

const std::vector<BackgroundModeRow>& BackgroundModeRows() {
  // Display items two to six of 组合框_色图模式, in the order of the drop-down.
  static const std::vector<BackgroundModeRow> rows{
      {"gdi", "后台图色模式支持模式二"}, {"gdi2", "后台图色模式支持模式三"}, {"dx", "后台图色模式支持模式四"},
      {"dx3", "后台图色模式支持模式五"}, {"dx2", "后台图色模式支持模式六"},
  };
  return rows;
}

std::string ModeDetectionMessage(const ModeDetectionResult& result) {
  switch (result.end) {
    case ModeDetectionResult::End::NoWindow:
      return kNoWindowForDetection;
    case ModeDetectionResult::End::NoneFound:
      return kNoBackgroundMode;
    case ModeDetectionResult::End::Found:
      for (const BackgroundModeRow& row : BackgroundModeRows()) {
        if (result.mode == row.mode) return row.message;
      }
      return kNoBackgroundMode;
    case ModeDetectionResult::End::Stopped:
      break;
  }
  return {};
}

ModeDetectionResult DetectBackgroundMode(AutomationPlugin& plugin, PlatformServices& platform, WindowHandle window,
                                         std::chrono::milliseconds settle, std::stop_token stop) {
  ModeDetectionResult result;
  const std::optional<ScreenRect> place = window == 0 ? std::nullopt : platform.WindowRect(window);
  // The areas lie in the client area: a frame's title bar and borders are no part of what
  // the background modes read.
  int width = 0;
  int height = 0;
  if (!place || plugin.GetClientSize(window, width, height) == 0) return result;
  result.end = ModeDetectionResult::End::Stopped;
  if (stop.stop_requested()) return result;

  const PrivateFolder folder("qingsuo-mode-");
  const int screen_width = platform.ScreenSize().width;
  const auto settled = [&] { return SleepUnlessStopped(settle, stop); };
  const PutBack put_back(plugin, window, *place);

  // The whole window on the screen, its right edge on the screen's: capture the reference.
  plugin.MoveWindow(window, screen_width - place->width, place->y);
  if (!settled()) return result;
  BindWithNormalInput(plugin, window, "normal");
  const std::string reference = (folder.Path() / kReferenceName).string();
  const bool captured =
      !folder.Path().empty() && plugin.Capture(width - kReferenceInset, height - kReferenceInset,
                                               width - kReferenceMargin, height - kReferenceMargin, reference) != 0;
  if (captured) result.reference = ReadBmpFile(reference);
  plugin.SetPath(folder.Path().string());
  plugin.MatchPicName(kReferenceName);

  // The reference area off the screen: only a mode that reads the window itself still sees it.
  plugin.MoveWindow(window, screen_width - place->width + kOffScreenShift, place->y);
  if (!settled()) return result;
  if (!captured || !result.reference) {
    result.end = ModeDetectionResult::End::NoneFound;  // nothing to look for: no mode can find it
    return result;
  }
  bool first = true;
  for (const BackgroundModeRow& row : BackgroundModeRows()) {
    if (!first) {
      plugin.UnBindWindow();
      if (!settled()) return result;
    }
    first = false;
    BindWithNormalInput(plugin, window, row.mode);
    if (!settled()) return result;
    const std::optional<FoundPicture> found =
        FindPictureCall(plugin, width - kSearchInset, height - kSearchInset, width, height, kReferenceName, "000000",
                        kSearchSimilarity, 0);
    if (stop.stop_requested()) return result;  // a search cut short found nothing
    if (found) {
      result.end = ModeDetectionResult::End::Found;
      result.mode = row.mode;
      return result;
    }
  }
  result.end = ModeDetectionResult::End::NoneFound;
  return result;
}

}  // namespace qs
