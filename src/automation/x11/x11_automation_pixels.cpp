// Colours, pictures and captures of the automation object.
#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "automation/search/colour_search.h"
#include "automation/search/search_types.h"
#include "automation/x11/x11_automation.h"
#include "automation/x11/x11_windows.h"
#include "core/bmp_file.h"

namespace qs::x11 {

namespace {

struct Region {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
};

// The corners (both included) clipped to (0, 0, width, height).
Region ClipCorners(int x1, int y1, int x2, int y2, const ScreenRect& bounds) {
  const int left = std::max(x1, 0);
  const int top = std::max(y1, 0);
  const int right = std::min(x2, bounds.width - 1);
  const int bottom = std::min(y2, bounds.height - 1);
  return {left, top, right - left + 1, bottom - top + 1};
}

std::filesystem::path PictureFolder(std::string folder) {
  // Folders handed over in the old form end with a backslash.
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
}

std::vector<std::string> SplitNames(const std::string& names) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= names.size()) {
    const std::size_t bar = names.find('|', start);
    const std::size_t end = bar == std::string::npos ? names.size() : bar;
    parts.push_back(names.substr(start, end - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return parts;
}

}  // namespace

void X11Automation::SetUseShm(bool use) {
  std::lock_guard lock(mutex_);
  if (!grabber_) return;
  if (!use) {
    grabber_->DisableShm();
  } else if (!grabber_->UsesShm()) {
    grabber_ = std::make_unique<Grabber>(display_.get());
  }
}

std::optional<ScreenRect> X11Automation::BoundsLocked(const BindingState& state) {
  if (state.window == None) {
    const int screen = DefaultScreen(display_.get());
    return ScreenRect{0, 0, DisplayWidth(display_.get(), screen), DisplayHeight(display_.get(), screen)};
  }
  const std::optional<WindowPlace> place = PlaceOf(display_.get(), state.window);
  if (!place) return std::nullopt;
  return ScreenRect{0, 0, place->width, place->height};
}

Image X11Automation::CaptureAreaLocked(const BindingState& state, int x, int y, int width, int height) {
  if (state.window == None) return CaptureScreenArea(display_.get(), *grabber_, x, y, width, height);
  if (state.display == DisplayKind::kWindowContents) {
    return CaptureWindowArea(display_.get(), *grabber_, state.window, x, y, width, height);
  }
  const std::optional<WindowPlace> place = PlaceOf(display_.get(), state.window);
  if (!place) return Image(std::max(width, 0), std::max(height, 0));
  return CaptureScreenArea(display_.get(), *grabber_, place->client_x + x, place->client_y + y, width, height);
}

Image X11Automation::CaptureArea(int x, int y, int width, int height) {
  std::lock_guard lock(mutex_);
  if (!display_) return Image(std::max(width, 0), std::max(height, 0));
  return CaptureAreaLocked(binding_->Current(), x, y, width, height);
}

std::string X11Automation::GetColor(int x, int y) {
  std::lock_guard lock(mutex_);
  if (!display_) return "000000";
  const Image pixel = CaptureAreaLocked(binding_->Current(), x, y, 1, 1);
  return ColourTextOf(pixel.At(0, 0));
}

std::string X11Automation::FindColorE(int x1, int y1, int x2, int y2, const std::string& colour, double similarity,
                                      int direction) {
  const std::optional<std::uint32_t> wanted = ParseColourText(colour);
  std::lock_guard lock(mutex_);
  if (!display_ || !wanted) return "-1|-1";
  const BindingState state = binding_->Current();
  const std::optional<ScreenRect> bounds = BoundsLocked(state);
  if (!bounds) return "-1|-1";
  const Region region = ClipCorners(x1, y1, x2, y2, *bounds);
  if (region.Empty()) return "-1|-1";
  const Image image = CaptureAreaLocked(state, region.x, region.y, region.width, region.height);
  const std::optional<FoundPoint> found =
      FindColour(image, SearchRect{0, 0, image.width - 1, image.height - 1}, *wanted, similarity, direction);
  if (!found) return "-1|-1";
  return std::to_string(found->x + region.x) + "|" + std::to_string(found->y + region.y);
}

int X11Automation::SetPath(const std::string& folder) {
  std::lock_guard lock(mutex_);
  path_ = folder;
  return 1;
}

// The names of the picture folder's files that match the pattern, joined by "|".
std::string X11Automation::MatchPicName(const std::string& pattern) {
  std::filesystem::path folder;
  {
    std::lock_guard lock(mutex_);
    folder = PictureFolder(path_);
  }
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (fnmatch(pattern.c_str(), name.c_str(), 0) == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : "|") + name;
  return joined;
}

std::string X11Automation::FindPicE(int x1, int y1, int x2, int y2, const std::string& pictures,
                                    const std::string& tolerance, double similarity, int direction) {
  const std::uint32_t tolerance_rgb = ParseColourText(tolerance).value_or(0);
  std::lock_guard lock(mutex_);
  if (!display_) return "-1|-1|-1";
  const std::filesystem::path folder = PictureFolder(path_);
  std::vector<std::shared_ptr<const Picture>> loaded;
  for (const std::string& name : SplitNames(pictures)) loaded.push_back(pictures_.Load(folder / name));
  if (std::none_of(loaded.begin(), loaded.end(), [](const auto& p) { return p != nullptr; })) return "-1|-1|-1";
  const BindingState state = binding_->Current();
  const std::optional<ScreenRect> bounds = BoundsLocked(state);
  if (!bounds) return "-1|-1|-1";
  const Region region = ClipCorners(x1, y1, x2, y2, *bounds);
  if (region.Empty()) return "-1|-1|-1";
  const Image image = CaptureAreaLocked(state, region.x, region.y, region.width, region.height);
  const std::optional<PictureMatch> match = searcher_.Find(image, SearchRect{0, 0, image.width - 1, image.height - 1},
                                                           loaded, tolerance_rgb, similarity, direction);
  if (!match) return "-1|-1|-1";
  return std::to_string(match->index) + "|" + std::to_string(match->x + region.x) + "|" +
         std::to_string(match->y + region.y);
}

// The rectangle from (x1, y1) up to, not including, (x2, y2); unreadable parts are black.
int X11Automation::Capture(int x1, int y1, int x2, int y2, const std::string& file) {
  std::lock_guard lock(mutex_);
  if (!display_ || x2 <= x1 || y2 <= y1) return 0;
  const Image image = CaptureAreaLocked(binding_->Current(), x1, y1, x2 - x1, y2 - y1);
  return WriteBmpFile(file, image) ? 1 : 0;
}

}  // namespace qs::x11
