#include "automation/pixel_calls.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <system_error>

#include "automation/search/colour_search.h"
#include "automation/search/search_types.h"
#include "core/ascii_case.h"
#include "core/bmp_file.h"
#include "core/interruption.h"
#include "core/text_encoding.h"
#include "core/text_split.h"

namespace qs {

namespace {

// Far beyond any screen (X11 allows 32767), and small enough that sums and differences of
// coordinates stay well within an int.
constexpr int kFarthest = 1 << 28;

int Near(int coordinate) { return std::clamp(coordinate, -kFarthest, kFarthest); }

std::string PointText(int x, int y) { return std::to_string(x) + "|" + std::to_string(y); }

// The rectangle with both corners included; empty when the corners are the wrong way round.
ScreenRect CornersIncluded(int x1, int y1, int x2, int y2) {
  x1 = Near(x1);
  y1 = Near(y1);
  x2 = Near(x2);
  y2 = Near(y2);
  if (x2 < x1 || y2 < y1) return {};
  return {x1, y1, x2 - x1 + 1, y2 - y1 + 1};
}

bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

bool WildcardMatches(std::string_view pattern, std::string_view name) {
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t star = std::string_view::npos;  // the last "*" seen, and where its run would end
  std::size_t star_end = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_end = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n = NextUtf8Character(name, n);
    } else if (p < pattern.size() && AsciiLower(pattern[p]) == AsciiLower(name[n])) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      // Let the last "*" take one more character and try again from there.
      p = star + 1;
      star_end = NextUtf8Character(name, star_end);
      n = star_end;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::unique_ptr<PixelCalls::Workspace> PixelCalls::TakeWorkspace() {
  std::lock_guard lock(mutex_);
  if (idle_workspaces_.empty()) return std::make_unique<Workspace>();
  std::unique_ptr<Workspace> workspace = std::move(idle_workspaces_.back());
  idle_workspaces_.pop_back();
  return workspace;
}

void PixelCalls::ReturnWorkspace(std::unique_ptr<Workspace> workspace) {
  std::lock_guard lock(mutex_);
  idle_workspaces_.push_back(std::move(workspace));
}

// A workspace for the length of one call; calls of different threads get different ones.
class PixelCalls::Lease {
 public:
  explicit Lease(PixelCalls& calls) : calls_(calls), workspace_(calls.TakeWorkspace()) {}
  ~Lease() { calls_.ReturnWorkspace(std::move(workspace_)); }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  Workspace* operator->() const { return workspace_.get(); }

 private:
  PixelCalls& calls_;
  std::unique_ptr<Workspace> workspace_;
};

std::string PixelCalls::GetColor(int x, int y) {
  const PixelArea area = source_.ReadArea({Near(x), Near(y), 1, 1});
  return area.image.Empty() ? "000000" : ColourTextOf(area.image.At(0, 0));
}

std::string PixelCalls::FindColorE(int x1, int y1, int x2, int y2, const std::string& colour, double similarity,
                                   int direction) {
  const std::optional<std::uint32_t> wanted = ParseColourText(colour);
  const ScreenRect region = CornersIncluded(x1, y1, x2, y2);
  if (!wanted || region.width == 0) return "-1|-1";
  const Lease workspace(*this);
  const PixelArea& area = workspace->area;
  source_.ReadAreaInto(region, workspace->area);
  if (area.image.Empty() || InterruptionRequested()) return "-1|-1";
  // The region as given, in the coordinates of what was read: the search clips it itself, so
  // that the centre of direction 4 stays where the caller put it.
  const SearchRect relative{region.x - area.rect.x, region.y - area.rect.y, region.x + region.width - 1 - area.rect.x,
                            region.y + region.height - 1 - area.rect.y};
  const std::optional<FoundPoint> found = FindColour(area.image, relative, *wanted, similarity, direction);
  return found ? PointText(found->x + area.rect.x, found->y + area.rect.y) : "-1|-1";
}

int PixelCalls::SetPath(const std::string& folder) {
  std::lock_guard lock(mutex_);
  folder_ = folder;
  return 1;
}

std::filesystem::path PixelCalls::Folder() const {
  std::lock_guard lock(mutex_);
  std::string folder = folder_;
  // Folders handed over in the old form end with a backslash.
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
}

std::string PixelCalls::MatchPicName(const std::string& pattern) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(Folder(), error)) {
    std::error_code ignored;
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file(ignored) && WildcardMatches(pattern, name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : "|") + name;
  return joined;
}

std::string PixelCalls::FindPicE(int x1, int y1, int x2, int y2, const std::string& pictures,
                                 const std::string& tolerance, double similarity, int direction) {
  constexpr const char* kNotFound = "-1|-1|-1";
  const std::optional<std::uint32_t> allowed =
      tolerance.empty() ? std::optional<std::uint32_t>(0u) : ParseColourText(tolerance);
  const ScreenRect region = CornersIncluded(x1, y1, x2, y2);
  if (!allowed || region.width == 0) return kNotFound;
  const Lease workspace(*this);
  const PixelArea& area = workspace->area;
  source_.ReadAreaInto(region, workspace->area);
  if (area.image.Empty() || InterruptionRequested()) return kNotFound;
  // A picture larger than what was read cannot be found there: it is not even decoded.
  const std::filesystem::path folder = Folder();
  std::vector<std::shared_ptr<const Picture>> loaded;
  for (const std::string& name : SplitText(pictures, "|")) {
    loaded.push_back(IsPlainFileName(name) ? pictures_.Load(folder / name, area.rect.width, area.rect.height)
                                           : nullptr);
  }
  const std::optional<PictureMatch> match = workspace->searcher.Find(
      area.image, {0, 0, area.rect.width - 1, area.rect.height - 1}, loaded, *allowed, similarity, direction);
  if (!match) return kNotFound;
  return std::to_string(match->index) + "|" + PointText(match->x + area.rect.x, match->y + area.rect.y);
}

int PixelCalls::Capture(int x1, int y1, int x2, int y2, const std::string& file) {
  const std::optional<Image> image = CaptureImage(x1, y1, x2, y2);
  return image && WriteBmpFile(file, *image) ? 1 : 0;
}

std::optional<Image> PixelCalls::CaptureImage(int x1, int y1, int x2, int y2) {
  x1 = Near(x1);
  y1 = Near(y1);
  x2 = Near(x2);
  y2 = Near(y2);
  if (x2 <= x1 || y2 <= y1) return std::nullopt;
  PixelArea area = source_.ReadArea({x1, y1, x2 - x1, y2 - y1});
  if (area.image.Empty() || InterruptionRequested()) return std::nullopt;
  return std::move(area.image);
}

}  // namespace qs
