#pragma once

// The pixel calls of the automation interface, once for every backend: each backend hands
// over how to read a rectangle of its current coordinates (a PixelSource) and forwards
// GetColor, FindColorE, SetPath, MatchPicName, FindPicture and Capture here. What they do:
// - Coordinates beyond +-2^28 count as that far (no screen comes near; sums stay in range).
// - GetColor: "RRGGBB" of the pixel; "000000" where nothing can be read.
// - FindColorE: both corners belong to the region; the part inside the bounds is searched
//   (see FindColour for the directions; direction 4 goes outward from the centre of the
//   region as given, wherever the bounds cut it). "x|y", or "-1|-1".
// - FindPicture: names joined by "|", each a file name inside the folder of SetPath (an empty
//   name, or one with "/", or "." or "..", is never opened), tried in order; the answer names
//   the index of the first one found and its place, or nullopt. A missing or unreadable
//   picture, or one larger than the part of the region inside the bounds, is not found.
// - A colour text or tolerance that is not six hexadecimal digits ("RRGGBB", either case)
//   finds nothing: a text we cannot read is not guessed at, as the picture step's callers
//   and the colour checks rely on "not found" for anything they did not mean (an empty
//   tolerance is 000000, as the call wrappers send it).
// - Capture: the rectangle from (x1, y1) up to, not including, (x2, y2), clipped to the
//   bounds, as a 24-bit BMP file; 0 when nothing of it can be read or the file cannot be
//   written. CaptureImage: the same rectangle kept in memory (nullopt where Capture answers 0).
// - MatchPicName: the names of the regular files of the picture folder that match the
//   pattern ("*" any run of characters, "?" one character, ASCII letters in either case),
//   sorted, joined by "|".
// - HoldFrame / ReleaseFrame: a frame held by a thread (see AutomationPlugin::HoldFrame)
//   answers that thread's calls whose rectangle (after the clamping above) lies inside the
//   rectangle held; what lies outside the bounds reads as it would afresh. Each thread holds
//   at most one frame; other threads never see it.
// - A search stops as soon as the run that called it is asked to stop (InterruptionRequested)
//   and then answers "not found"; an interrupted Capture writes nothing and answers 0.
// Safe to call from several threads at once; searches of different threads run side by side.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "automation/pixel_source.h"
#include "automation/search/picture_search.h"

namespace qs {

class PixelCalls {
 public:
  explicit PixelCalls(PixelSource& source) : source_(source) {}

  std::string GetColor(int x, int y);
  std::string FindColorE(int x1, int y1, int x2, int y2, const std::string& colour, double similarity, int direction);
  int SetPath(const std::string& folder);
  std::string MatchPicName(const std::string& pattern);
  std::optional<FoundPicture> FindPicture(int x1, int y1, int x2, int y2, const std::string& pictures,
                                          const std::string& tolerance, double similarity, int direction);
  int Capture(int x1, int y1, int x2, int y2, const std::string& file);
  std::optional<Image> CaptureImage(int x1, int y1, int x2, int y2);
  int HoldFrame(int x1, int y1, int x2, int y2);
  void ReleaseFrame();

 private:
  // What one call at a time works in: the pixels read, and a searcher with its buffers. Kept
  // between calls (taken, then returned after use), so that a call touches no fresh memory.
  struct Workspace {
    PixelArea area;
    // The pixels of the hold before, when `area` came from a hold too: holds of the same
    // rectangle one after the other compare their frames, so that the searcher repeats only
    // what changed.
    Image earlier;
    PictureSearcher searcher;
    std::uint64_t frame = 0;  // which hold read `area`, for the searcher to know it; 0: a fresh read
    std::thread::id holder;   // and which thread held it, asking for which rectangle
    ScreenRect held;
  };
  // A frame one thread holds: the rectangle asked for, and its pixels in a workspace of its own.
  struct HeldFrame {
    std::thread::id thread;
    ScreenRect asked;
    std::unique_ptr<Workspace> workspace;
  };
  class Pixels;

  std::filesystem::path Folder() const;
  // A workspace for a fresh read, or for a hold of `held` by this thread: the one this thread
  // held that rectangle in before, when it is idle, so that its searcher can build on the
  // frame before; fresh reads leave the workspaces of holds alone while there are others.
  std::unique_ptr<Workspace> TakeWorkspace(const std::optional<ScreenRect>& held = std::nullopt);
  void ReturnWorkspace(std::unique_ptr<Workspace> workspace);
  // This thread's held frame when it covers `region`, else nullptr.
  Workspace* HeldCovering(const ScreenRect& region);

  PixelSource& source_;
  PictureCache pictures_;
  mutable std::mutex mutex_;  // the four below
  std::string folder_;
  std::vector<std::unique_ptr<Workspace>> idle_workspaces_;
  std::vector<HeldFrame> held_;
  std::uint64_t holds_ = 0;
};

// True when `name` matches `pattern`: "*" any run of characters, "?" one (UTF-8) character,
// ASCII letters in either case.
bool WildcardMatches(std::string_view pattern, std::string_view name);

}  // namespace qs
