#include "automation/pixel_calls.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <system_error>

#include "automation/search/colour_search.h"
#include "automation/search/frame_change.h"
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

// Idle workspaces kept with the frames of earlier holds: one for each rectangle the monitors'
// conditions hold, and a few more; beyond that, the one idle longest is reused.
constexpr std::size_t kIdleWorkspaces = 8;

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

// The part of `area` inside `bounds`; empty when they do not meet.
ScreenRect Overlap(const ScreenRect& area, const ScreenRect& bounds) {
  const ScreenRect relative =
      ClipToBounds({area.x - bounds.x, area.y - bounds.y, area.width, area.height}, bounds.width, bounds.height);
  if (relative.width == 0) return {};
  return {relative.x + bounds.x, relative.y + bounds.y, relative.width, relative.height};
}

bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         std::int64_t{inner.x} + inner.width <= std::int64_t{outer.x} + outer.width &&
         std::int64_t{inner.y} + inner.height <= std::int64_t{outer.y} + outer.height;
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

std::unique_ptr<PixelCalls::Workspace> PixelCalls::TakeWorkspace(const std::optional<ScreenRect>& held) {
  std::lock_guard lock(mutex_);
  const auto take = [&](auto found) {
    std::unique_ptr<Workspace> workspace = std::move(*found);
    idle_workspaces_.erase(found);
    return workspace;
  };
  if (held) {
    const auto same = std::find_if(idle_workspaces_.begin(), idle_workspaces_.end(), [&](const auto& w) {
      return w->frame != 0 && w->holder == std::this_thread::get_id() && w->held == *held;
    });
    if (same != idle_workspaces_.end()) return take(same);
  }
  const auto unheld =
      std::find_if(idle_workspaces_.rbegin(), idle_workspaces_.rend(), [](const auto& w) { return w->frame == 0; });
  if (unheld != idle_workspaces_.rend()) return take(std::next(unheld).base());
  // Every idle one keeps a frame a later hold may build on: a new one, unless there are many.
  if (idle_workspaces_.size() >= kIdleWorkspaces) return take(idle_workspaces_.begin());
  return std::make_unique<Workspace>();
}

void PixelCalls::ReturnWorkspace(std::unique_ptr<Workspace> workspace) {
  std::lock_guard lock(mutex_);
  idle_workspaces_.push_back(std::move(workspace));
}

PixelCalls::Workspace* PixelCalls::HeldCovering(const ScreenRect& region) {
  std::lock_guard lock(mutex_);
  for (HeldFrame& frame : held_) {
    if (frame.thread == std::this_thread::get_id())
      return Inside(region, frame.asked) ? frame.workspace.get() : nullptr;
  }
  return nullptr;
}

// The pixels of one call's rectangle: from this thread's held frame when it covers the
// rectangle, else read afresh into a workspace taken for the length of the call (calls of
// different threads get different ones). Either way Part() is the rectangle inside the
// bounds, which is what a fresh read would have given.
class PixelCalls::Pixels {
 public:
  Pixels(PixelCalls& calls, const ScreenRect& region) : calls_(calls), workspace_(calls.HeldCovering(region)) {
    if (workspace_ == nullptr) {
      leased_ = calls.TakeWorkspace();
      workspace_ = leased_.get();
      workspace_->frame = 0;  // what it held before is gone
      calls.source_.ReadAreaInto(region, workspace_->area);
    }
    part_ = Overlap(region, workspace_->area.rect);
  }
  ~Pixels() {
    if (leased_) calls_.ReturnWorkspace(std::move(leased_));
  }
  Pixels(const Pixels&) = delete;
  Pixels& operator=(const Pixels&) = delete;

  bool Empty() const { return part_.width == 0; }
  const ScreenRect& Part() const { return part_; }
  // What was read, of which Part() is a piece; image coordinates are relative to Origin().
  const Image& Frame() const { return workspace_->area.image; }
  ScreenPoint Origin() const { return {workspace_->area.rect.x, workspace_->area.rect.y}; }
  PictureSearcher& Searcher() const { return workspace_->searcher; }
  // Which held frame the pixels come from; 0 for a fresh read.
  std::uint64_t FrameId() const { return leased_ ? 0 : workspace_->frame; }

 private:
  PixelCalls& calls_;
  Workspace* workspace_;
  std::unique_ptr<Workspace> leased_;
  ScreenRect part_;
};

int PixelCalls::HoldFrame(int x1, int y1, int x2, int y2) {
  ReleaseFrame();  // its workspace goes back first, so that the new frame can reuse the buffer
  const ScreenRect asked = CornersIncluded(x1, y1, x2, y2);
  if (asked.width == 0) return 0;
  std::unique_ptr<Workspace> workspace = TakeWorkspace(asked);
  const std::uint64_t earlier = workspace->frame;
  const ScreenRect earlier_rect = workspace->area.rect;
  std::swap(workspace->area.image, workspace->earlier);
  source_.ReadAreaInto(asked, workspace->area);
  const bool comparable = earlier != 0 && workspace->area.rect == earlier_rect;
  const FrameChange change = comparable ? CompareFrames(workspace->earlier, workspace->area.image) : FrameChange{};
  std::lock_guard lock(mutex_);
  workspace->frame = ++holds_;
  workspace->holder = std::this_thread::get_id();
  workspace->held = asked;
  workspace->searcher.FrameFollows(earlier, workspace->frame, change);
  held_.push_back({std::this_thread::get_id(), asked, std::move(workspace)});
  return 1;
}

void PixelCalls::ReleaseFrame() {
  std::unique_ptr<Workspace> workspace;
  {
    std::lock_guard lock(mutex_);
    const auto mine = std::find_if(held_.begin(), held_.end(),
                                   [](const HeldFrame& frame) { return frame.thread == std::this_thread::get_id(); });
    if (mine == held_.end()) return;
    workspace = std::move(mine->workspace);
    held_.erase(mine);
  }
  ReturnWorkspace(std::move(workspace));
}

std::string PixelCalls::GetColor(int x, int y) {
  const Pixels pixels(*this, {Near(x), Near(y), 1, 1});
  if (pixels.Empty()) return "000000";
  const ScreenPoint origin = pixels.Origin();
  return ColourTextOf(pixels.Frame().At(pixels.Part().x - origin.x, pixels.Part().y - origin.y));
}

std::string PixelCalls::FindColorE(int x1, int y1, int x2, int y2, const std::string& colour, double similarity,
                                   int direction) {
  const std::optional<std::uint32_t> wanted = ParseColourText(colour);
  const ScreenRect region = CornersIncluded(x1, y1, x2, y2);
  if (!wanted || region.width == 0) return "-1|-1";
  const Pixels pixels(*this, region);
  if (pixels.Empty() || InterruptionRequested()) return "-1|-1";
  // The region as given, in the coordinates of what was read: the search clips it itself (to
  // what lies inside the bounds, all that was read of it), so that the centre of direction 4
  // stays where the caller put it.
  const ScreenPoint origin = pixels.Origin();
  const SearchRect relative{region.x - origin.x, region.y - origin.y, region.x + region.width - 1 - origin.x,
                            region.y + region.height - 1 - origin.y};
  const std::optional<FoundPoint> found = FindColour(pixels.Frame(), relative, *wanted, similarity, direction);
  return found ? PointText(found->x + origin.x, found->y + origin.y) : "-1|-1";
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

std::optional<FoundPicture> PixelCalls::FindPicture(int x1, int y1, int x2, int y2, const std::string& pictures,
                                                    const std::string& tolerance, double similarity, int direction) {
  constexpr std::nullopt_t kNotFound = std::nullopt;
  const std::optional<std::uint32_t> allowed =
      tolerance.empty() ? std::optional<std::uint32_t>(0u) : ParseColourText(tolerance);
  const ScreenRect region = CornersIncluded(x1, y1, x2, y2);
  if (!allowed || region.width == 0) return kNotFound;
  const Pixels pixels(*this, region);
  if (pixels.Empty() || InterruptionRequested()) return kNotFound;
  // A picture larger than what was read cannot be found there: it is not even decoded.
  const ScreenRect& part = pixels.Part();
  const std::filesystem::path folder = Folder();
  std::vector<std::shared_ptr<const Picture>> loaded;
  for (const std::string& name : SplitText(pictures, "|")) {
    loaded.push_back(IsPlainFileName(name) ? pictures_.Load(folder / name, part.width, part.height) : nullptr);
  }
  const ScreenPoint origin = pixels.Origin();
  const std::optional<PictureMatch> match = pixels.Searcher().Find(
      pixels.Frame(),
      {part.x - origin.x, part.y - origin.y, part.x + part.width - 1 - origin.x, part.y + part.height - 1 - origin.y},
      loaded, *allowed, similarity, direction, pixels.FrameId());
  if (!match) return kNotFound;
  return FoundPicture{static_cast<int>(match->index), match->x + origin.x, match->y + origin.y};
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
  const Pixels pixels(*this, {x1, y1, x2 - x1, y2 - y1});
  if (pixels.Empty() || InterruptionRequested()) return std::nullopt;
  const ScreenRect& part = pixels.Part();
  const ScreenPoint origin = pixels.Origin();
  if (part.width == pixels.Frame().width && part.height == pixels.Frame().height) return pixels.Frame();
  Image piece(part.width, part.height);  // a piece of a held frame
  for (int y = 0; y < part.height; ++y) {
    const auto row = pixels.Frame().pixels.begin() +
                     static_cast<std::ptrdiff_t>(part.y - origin.y + y) * pixels.Frame().width + (part.x - origin.x);
    std::copy(row, row + part.width, piece.pixels.begin() + static_cast<std::ptrdiff_t>(y) * part.width);
  }
  return piece;
}

}  // namespace qs
