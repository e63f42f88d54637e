#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "automation/search/frame_change.h"
#include "automation/search/picture_scan.h"
#include "automation/search/range_bound.h"
#include "automation/search/search_kernels.h"
#include "automation/search/search_types.h"
#include "core/image.h"

namespace qs {

// A picture ready to be searched for. When its four corner pixels share one colour, pixels of
// that colour are transparent and ignored by the match; except when every pixel has that
// colour (a one-colour picture, a 1x1 picture), which would match anywhere: that picture
// is all opaque.
struct Picture {
  Image image;
  bool transparent = false;
  std::uint32_t transparent_colour = 0;
  int opaque_pixels = 0;

  // The opaque pixels in a fixed shuffled order, so that an early exit sees pixels from all
  // over the picture rather than one uniform corner.
  struct Pixel {
    int x = 0;
    int y = 0;
    std::uint32_t colour = 0;
    std::uint8_t grey = 0;
  };
  std::vector<Pixel> opaque;
  // Two opaque pixels of very different colours (indexes into `opaque`), tried first by the
  // exact search.
  int anchor = 0;
  int second_anchor = 0;
};

std::shared_ptr<const Picture> PreparePicture(Image image);

// Loads pictures once and keeps them by path and modification time; thread-safe. A picture
// that cannot be read is nullptr (counts as not found), and so is one wider than `max_width`
// or higher than `max_height` (it cannot be found where the caller looks): its header says
// so, and it is not decoded. Nor is one larger than any screen (kMaxBmpSide, kMaxBmpPixels).
// A run that wants to stop (InterruptionRequested) gets nullptr, and nothing half-made is kept.
class PictureCache {
 public:
  std::shared_ptr<const Picture> Load(const std::filesystem::path& path,
                                      int max_width = std::numeric_limits<int>::max(),
                                      int max_height = std::numeric_limits<int>::max());

 private:
  struct Entry {
    std::filesystem::file_time_type modified;
    std::uintmax_t size = 0;
    std::shared_ptr<const Picture> picture;
  };
  std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
};

struct PictureMatch {
  int index = -1;  // which of the pictures was found
  int x = -1;      // top-left corner in image coordinates
  int y = -1;
};

// Searches `region` of `image` for each picture in turn; the first one found wins. A position
// matches when at least similarity * (opaque pixels) lie within `tolerance` (0x00RRGGBB, per
// channel) on every channel. Returns the first passing position in scan order `direction`
// (0-3 as for colours), refined to the best one near it: among the passing positions within
// half the picture's width and height of the first hit, the one with most matching pixels,
// ties to the earlier in scan order. Keeps its work buffers between calls; one searcher per
// thread.
//
// Exactly: the region (both corners included) is clipped to the image; positions are the
// top-left corners at which the whole picture lies inside it, so a picture larger than the
// region is not found, nor is an empty or missing (nullptr) one. The pixels needed are
// RequiredMatches(similarity, opaque pixels); "near" is |dx| <= width / 2 and
// |dy| <= height / 2, halves rounded down. Directions other than 0-3 scan as 0.
//
// The search looks at InterruptionRequested() every few hundred microseconds of work and
// answers nullopt at once when the run that called it wants to stop.
//
// `frame` names the pixels searched (0: the caller cannot say). Searches of the same nonzero
// frame and region reuse what the first one prepared of them (a sample of their colours,
// their one-byte plane), as the searches of a monitor's pass do in the one frame it holds.
// And when the caller tells how each frame differs from the one before (FrameFollows), a
// search of a later frame reuses the answer of the same search in an earlier one: only the
// positions whose pixels changed are searched again, so that a monitor watching a window that
// shows the same thing pass after pass searches almost nothing. The answers are the same as
// a search from scratch.
class PictureSearcher {
 public:
  std::optional<PictureMatch> Find(const Image& image, SearchRect region,
                                   const std::vector<std::shared_ptr<const Picture>>& pictures, std::uint32_t tolerance,
                                   double similarity, int direction, std::uint64_t frame = 0);

  // Frame `frame` (nonzero) follows frame `earlier` of the same rectangle with `change`; an
  // unknown change, or an `earlier` the searcher has no answers for, forgets every answer.
  void FrameFollows(std::uint64_t earlier, std::uint64_t frame, const FrameChange& change);

 private:
  // Found, not there, or cut short by a stop request.
  enum class Outcome { kFound, kNotFound, kInterrupted };
  // One picture's search: what stays the same from frame to frame.
  struct Query {
    const Image& image;
    SearchRect region;
    const Picture& picture;
    std::uint32_t tolerance;
    double similarity;
    int direction;
  };
  // The answer of a search in an earlier frame, and what has changed since.
  struct Remembered {
    std::shared_ptr<const Picture> picture;  // held, so that its address names no other picture
    SearchRect region;
    std::uint32_t tolerance = 0;
    double similarity = 0;
    int direction = 0;
    std::uint64_t frame = 0;  // the frame the change below leads to
    FrameChange since;        // from the frame searched to `frame`
    bool found = false;
    int first_x = 0;  // the first passing position, before the refinement
    int first_y = 0;
    PictureMatch match;
  };
  // Answers searched so far are kept for this many searches of a frame (a monitor's pass has four).
  static constexpr std::size_t kRememberedSearches = 16;

  Outcome Search(const Query& query, const std::shared_ptr<const Picture>& picture, std::uint64_t frame,
                 PictureMatch& match);
  Outcome SearchAgain(const Query& query, const Remembered& earlier, int& first_x, int& first_y, PictureMatch& match);
  // The first passing position among those whose pixels all lie in `within` (inside the
  // query's region), and, unless `first_only`, its refinement over the whole region.
  Outcome FindOne(const Query& query, const SearchRect& within, bool first_only, int& first_x, int& first_y,
                  PictureMatch& match);
  // Sets up the flat-colour bound in `scan` where it pays.
  void UseFlatBound(const Query& query, const SearchRect& within, int allowed, PictureScan& scan);
  // The exact test of the picture's positions in `within`, its probes ordered by a sample of it.
  PictureScan ExactScan(const Query& query, const SearchRect& within, int allowed);
  // The best passing position near a first one, by `scan`: within half the picture's width
  // and height of it.
  static Outcome BestNear(const PictureScan& scan, int first_x, int first_y, PictureMatch& match);
  // The best passing position near a first one, over the whole region.
  Outcome Refine(const Query& query, int first_x, int first_y, PictureMatch& match);
  search_kernels::Plane ChoosePlane(const Picture& picture, std::uint32_t tolerance) const;
  void PreparePlane(const Image& image, const SearchRect& region, search_kernels::Plane plane);
  void OrderPlaneProbes(const Picture& picture, search_kernels::Plane plane, int threshold);
  // Sets up the range bound in `scan` where a sample of positions says it pays; after the
  // plane and its probes.
  void UseRangeBound(const Picture& picture, int threshold, int allowed, PictureScan& scan);
  void PrepareRanges();
  void SampleColours(const Image& image, const SearchRect& region);
  void OrderColourProbes(const Picture& picture, const Image& image, std::uint32_t tolerance);

  std::vector<Remembered> remembered_;
  // Kept between calls so that a search touches no fresh memory.
  // The prefilter's one-byte copy of `grey_rect_` (rows padded on the right) and its probes.
  std::vector<std::uint8_t> grey_;
  std::ptrdiff_t grey_stride_ = 0;
  bool grey_ready_ = false;
  SearchRect grey_rect_;
  search_kernels::Plane grey_plane_ = search_kernels::Plane::kGrey;
  std::vector<search_kernels::GreyProbe> grey_probes_;
  // The range bound's planes of `grey_`, made when first wanted, and the picture's tiles.
  std::vector<std::uint8_t> range_lowest_;
  std::vector<std::uint8_t> range_highest_;
  bool ranges_ready_ = false;
  std::vector<range_bound::PixelRange> pixel_ranges_;
  std::vector<range_bound::Tile> range_tiles_;
  // A sample of the region by plane (blue, green, red, grey), summed: below[v] pixels under v.
  std::array<std::array<std::uint32_t, 257>, 4> plane_below_{};
  // The exact test's probes, rarest colours first: offsets in the image and colours.
  std::vector<std::ptrdiff_t> offsets_;
  std::vector<std::uint32_t> colours_;
  std::ptrdiff_t largest_offset_ = 0;
  std::vector<int> probe_order_;
  std::vector<int> probe_hits_;
  // A sample of the region's colours, summed by boxes of levels (17 x 17 x 17).
  static constexpr std::size_t kColourTableSize = 17 * 17 * 17;
  std::vector<int> colour_counts_;
  bool colours_ready_ = false;
  SearchRect colours_rect_;
  // The sample itself, its commonest colour and that colour's share, and the region's counts of
  // that colour for the flat-colour bound.
  std::vector<std::uint32_t> sample_;
  bool commonest_ready_ = false;
  std::uint32_t commonest_colour_ = 0;
  double commonest_share_ = 0;
  FlatCounts flat_;
  // The frame the prepared buffers above were made from.
  std::uint64_t prepared_frame_ = 0;
};

// ceil(similarity * opaque), with similarity clamped to 0..1 (NaN reads as 1) and a margin of
// 1e-9 against products that land just above a whole number: 0.55 * 100 is 55.000000000000007
// in doubles, which would otherwise ask for 56.
int RequiredMatches(double similarity, int opaque);

}  // namespace qs
