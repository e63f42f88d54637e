#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "automation/search/search_types.h"
#include "core/image.h"

namespace qs {

// A picture ready to be searched for. When its four corner pixels share one colour, pixels of
// that colour are transparent and ignored by the match.
struct Picture {
  Image image;
  bool transparent = false;
  std::uint32_t transparent_colour = 0;
  int opaque_pixels = 0;
  // (further precomputed data of the fast search may live here)
};

std::shared_ptr<const Picture> PreparePicture(Image image);

// Loads pictures once and keeps them by path and modification time; thread-safe. A picture
// that cannot be read is nullptr (counts as not found).
class PictureCache {
 public:
  std::shared_ptr<const Picture> Load(const std::filesystem::path& path);

 private:
  struct Entry {
    std::filesystem::file_time_type modified;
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
class PictureSearcher {
 public:
  std::optional<PictureMatch> Find(const Image& image, SearchRect region,
                                   const std::vector<std::shared_ptr<const Picture>>& pictures,
                                   std::uint32_t tolerance, double similarity, int direction);
};

}  // namespace qs
