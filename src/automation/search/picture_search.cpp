#include "automation/search/picture_search.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <system_error>

#include "core/bmp_file.h"
#include "core/interruption.h"

// How the search stays fast. Where every pixel must match, a position is tried only when the
// picture's anchor pixel matches there (32 positions per AVX2 test), then pixel by pixel until
// the first miss. Where some may miss, counting misses needs at least (allowed + 1) pixels per
// rejected position, so the count is made cheap instead: on a grey-level copy of the region,
// 32 positions per instruction, with the picture's rarest grey levels first and an exit as
// soon as all 32 positions have too many misses. A pixel that is near on every channel is
// always near in grey, so grey misses never exceed real ones and no true match is dropped;
// survivors get the exact count.

namespace qs {

namespace {

using search_kernels::Near;

// Work (pixels compared, positions and grey probes tested) between two looks at whether the
// run wants to stop: a few hundred microseconds at most, and the look itself costs a few
// nanoseconds.
constexpr std::uint64_t kWorkBetweenPolls = std::uint64_t{1} << 18;

int ChannelDistance(std::uint32_t a, std::uint32_t b) {
  int largest = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int difference = static_cast<int>(a >> shift & 0xFFu) - static_cast<int>(b >> shift & 0xFFu);
    largest = std::max(largest, std::abs(difference));
  }
  return largest;
}

int FarthestFrom(const std::vector<Picture::Pixel>& pixels, std::uint32_t colour) {
  int best = 0;
  int best_distance = -1;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const int distance = ChannelDistance(pixels[i].colour, colour);
    if (distance > best_distance) {
      best = static_cast<int>(i);
      best_distance = distance;
    }
  }
  return best;
}

// The grey levels of two pixels that are near within `tolerance` differ by at most this:
// R + 2G + B moves by at most tR + 2tG + tB, and rounding the quarters down adds at most the
// rest of that quarter.
int GreyThreshold(std::uint32_t tolerance) {
  const int sum = static_cast<int>((tolerance >> 16 & 0xFFu) + 2 * (tolerance >> 8 & 0xFFu) + (tolerance & 0xFFu));
  return (sum + 3) / 4;
}

}  // namespace

int RequiredMatches(double similarity, int opaque) {
  if (std::isnan(similarity)) similarity = 1.0;
  similarity = std::clamp(similarity, 0.0, 1.0);
  const double wanted = std::ceil(similarity * static_cast<double>(opaque) - 1e-9);
  return std::clamp(static_cast<int>(wanted), 0, opaque);
}

std::shared_ptr<const Picture> PreparePicture(Image image) {
  auto picture = std::make_shared<Picture>();
  for (std::uint32_t& pixel : image.pixels) pixel &= 0xFFFFFFu;
  picture->image = std::move(image);
  const Image& im = picture->image;
  if (im.Empty()) return picture;

  const std::uint32_t corner = im.At(0, 0);
  const bool corners_alike = im.At(im.width - 1, 0) == corner && im.At(0, im.height - 1) == corner &&
                             im.At(im.width - 1, im.height - 1) == corner;
  picture->transparent = corners_alike && std::any_of(im.pixels.begin(), im.pixels.end(),
                                                      [corner](std::uint32_t p) { return p != corner; });
  picture->transparent_colour = picture->transparent ? corner : 0;

  for (int y = 0; y < im.height; ++y) {
    for (int x = 0; x < im.width; ++x) {
      const std::uint32_t colour = im.At(x, y);
      if (picture->transparent && colour == corner) continue;
      picture->opaque.push_back({x, y, colour, search_kernels::GreyOf(colour)});
    }
  }
  picture->opaque_pixels = static_cast<int>(picture->opaque.size());

  std::mt19937 shuffle_order(20240601u);  // fixed: the same picture always searches alike
  std::shuffle(picture->opaque.begin(), picture->opaque.end(), shuffle_order);
  std::uint64_t sums[3] = {0, 0, 0};
  for (const Picture::Pixel& pixel : picture->opaque) {
    for (int c = 0; c < 3; ++c) sums[c] += pixel.colour >> (8 * c) & 0xFFu;
  }
  std::uint32_t mean = 0;
  for (int c = 0; c < 3; ++c) mean |= static_cast<std::uint32_t>(sums[c] / picture->opaque.size()) << (8 * c);
  // The pixel least like the picture's average, then the one least like that: an area of one
  // colour on the screen cannot hold both.
  std::swap(picture->opaque[0], picture->opaque[static_cast<std::size_t>(FarthestFrom(picture->opaque, mean))]);
  if (picture->opaque.size() > 1) {
    const std::uint32_t first = picture->opaque[0].colour;
    std::vector<Picture::Pixel> rest(picture->opaque.begin() + 1, picture->opaque.end());
    std::swap(picture->opaque[1], picture->opaque[1 + static_cast<std::size_t>(FarthestFrom(rest, first))]);
    picture->second_anchor = 1;
  }
  picture->anchor = 0;
  return picture;
}

std::shared_ptr<const Picture> PictureCache::Load(const std::filesystem::path& path, int max_width, int max_height) {
  std::error_code error;
  const bool regular = std::filesystem::is_regular_file(path, error);
  const auto modified = error ? std::filesystem::file_time_type() : std::filesystem::last_write_time(path, error);
  const std::uintmax_t size = error ? 0 : std::filesystem::file_size(path, error);
  const std::string key = path.string();
  const auto fits = [&](int width, int height) { return width <= max_width && height <= max_height; };
  {
    std::lock_guard lock(mutex_);
    if (error || !regular) {
      entries_.erase(key);
      return nullptr;
    }
    if (auto found = entries_.find(key);
        found != entries_.end() && found->second.modified == modified && found->second.size == size) {
      const Image& image = found->second.picture->image;
      return fits(image.width, image.height) ? found->second.picture : nullptr;
    }
  }
  // New or changed: the header decides first whether the picture is worth decoding. Decoding
  // runs outside the lock, so that other threads' pictures are not held up.
  const std::optional<BmpSize> header = ReadBmpFileSize(path);
  if (header && !fits(header->width, header->height)) return nullptr;
  std::optional<Image> image = header && !InterruptionRequested() ? ReadBmpFile(path) : std::nullopt;
  if (!image) {
    std::lock_guard lock(mutex_);
    entries_.erase(key);
    return nullptr;
  }
  if (InterruptionRequested()) return nullptr;
  std::shared_ptr<const Picture> picture = PreparePicture(std::move(*image));
  std::lock_guard lock(mutex_);
  entries_[key] = Entry{modified, size, picture};
  return picture;
}

// One picture's search over one clipped region: which positions survive the cheap filter,
// and the exact count for those that do.
struct PictureSearcher::Scan {
  enum class Filter { kNone, kAnchor, kGrey };
  using Outcome = PictureSearcher::Outcome;

  const Image& image;
  const SearchRect& region;
  const Picture& picture;
  std::uint32_t tolerance;
  int allowed_mismatches;
  bool upwards;
  bool leftwards;
  Filter filter;
  const PictureSearcher& buffers;

  // Matching pixels at (x, y), or -1 as soon as more than the allowed number mismatch. `work`
  // grows by the pixels compared.
  int Count(int x, int y, std::uint64_t& work) const {
    const std::uint32_t* origin =
        image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + x;
    int mismatches = 0;
    const std::size_t n = picture.opaque.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (!Near(origin[buffers.offsets_[i]], picture.opaque[i].colour, tolerance) &&
          ++mismatches > allowed_mismatches) {
        work += i + 1;
        return -1;
      }
    }
    work += n;
    return picture.opaque_pixels - mismatches;
  }

  // Bit i: position (x0 + i, y) is worth the exact count. `count` positions, at most 32.
  std::uint32_t Survivors(int x0, int y, int count) const {
    const std::uint32_t lanes = count >= 32 ? 0xFFFFFFFFu : (1u << count) - 1;
    switch (filter) {
      case Filter::kAnchor: {
        const Picture::Pixel& anchor = picture.opaque[static_cast<std::size_t>(picture.anchor)];
        return search_kernels::NearMask(
            &image.pixels[static_cast<std::size_t>(y + anchor.y) * static_cast<std::size_t>(image.width) +
                          static_cast<std::size_t>(x0 + anchor.x)],
            count, anchor.colour, tolerance);
      }
      case Filter::kGrey: {
        const std::uint8_t* base = buffers.grey_.data() + (y - region.y1) * buffers.grey_stride_ + (x0 - region.x1);
        return search_kernels::GreySurvivors(base, buffers.grey_probes_.data(),
                                             static_cast<int>(buffers.grey_probes_.size()), allowed_mismatches, lanes);
      }
      case Filter::kNone:
        break;
    }
    return lanes;
  }

  // Calls visit(x, y, matches) for each passing position of the rectangle in scan order until
  // it returns true (kFound), the positions run out (kNotFound) or the run wants to stop.
  template <class Visit>
  Outcome Run(int x_low, int x_high, int y_low, int y_high, Visit visit) const {
    if (x_low > x_high || y_low > y_high) return Outcome::kNotFound;
    const int blocks = (x_high - x_low) / 32 + 1;
    // A block's filter tests 32 positions, the grey one up to every probe for each.
    const std::uint64_t block_work = 32 + (filter == Filter::kGrey ? buffers.grey_probes_.size() : 0);
    std::uint64_t work = 0;
    for (int row = 0; row <= y_high - y_low; ++row) {
      const int y = upwards ? y_high - row : y_low + row;
      for (int b = 0; b < blocks; ++b) {
        const int x0 = x_low + 32 * (leftwards ? blocks - 1 - b : b);
        std::uint32_t survivors = Survivors(x0, y, std::min(32, x_high - x0 + 1));
        work += block_work;
        while (survivors != 0) {
          const int lane = leftwards ? 31 - std::countl_zero(survivors) : std::countr_zero(survivors);
          survivors &= ~(1u << lane);
          const int matches = Count(x0 + lane, y, work);
          if (matches >= 0 && visit(x0 + lane, y, matches)) return Outcome::kFound;
        }
        if (work >= kWorkBetweenPolls) {
          work = 0;
          if (InterruptionRequested()) return Outcome::kInterrupted;
        }
      }
    }
    return Outcome::kNotFound;
  }
};

void PictureSearcher::PrepareGrey(const Image& image, const SearchRect& region) {
  if (grey_ready_) return;
  const int width = region.x2 - region.x1 + 1;
  const int height = region.y2 - region.y1 + 1;
  grey_stride_ = width + 32;  // a block of 32 positions reads up to 31 past the last one
  grey_.resize(static_cast<std::size_t>(grey_stride_) * static_cast<std::size_t>(height));
  for (int row = 0; row < height; ++row) {
    search_kernels::GreyRow(
        &image.pixels[static_cast<std::size_t>(region.y1 + row) * static_cast<std::size_t>(image.width) +
                      static_cast<std::size_t>(region.x1)],
        width, grey_.data() + row * grey_stride_);
  }
  // A sample is enough to tell which grey levels are rare here.
  grey_histogram_.fill(0);
  for (int row = 0; row < height; row += 4) {
    const std::uint8_t* line = grey_.data() + row * grey_stride_;
    for (int x = row / 4 % 8; x < width; x += 8) ++grey_histogram_[line[x]];
  }
  grey_ready_ = true;
}

void PictureSearcher::OrderGreyProbes(const Picture& picture, int threshold) {
  // The probes whose range the region's pixels fall into least often go first: they reach
  // the allowed number of misses soonest where the picture is not.
  std::array<std::uint32_t, 257> below{};
  for (int g = 0; g < 256; ++g)
    below[static_cast<std::size_t>(g + 1)] =
        below[static_cast<std::size_t>(g)] + grey_histogram_[static_cast<std::size_t>(g)];
  const auto low_of = [threshold](int g) { return std::max(g - threshold, 0); };
  const auto high_of = [threshold](int g) { return std::min(g + threshold, 255); };
  std::array<int, 256> by_rarity{};
  for (int g = 0; g < 256; ++g) by_rarity[static_cast<std::size_t>(g)] = g;
  const auto hits = [&](int g) {
    return below[static_cast<std::size_t>(high_of(g) + 1)] - below[static_cast<std::size_t>(low_of(g))];
  };
  std::stable_sort(by_rarity.begin(), by_rarity.end(), [&](int a, int b) { return hits(a) < hits(b); });
  // A counting sort of the probes by that order keeps the shuffled order among equal greys.
  std::array<std::size_t, 257> start{};
  std::array<std::size_t, 256> rank{};
  std::array<std::size_t, 256> count{};
  for (std::size_t r = 0; r < 256; ++r) rank[static_cast<std::size_t>(by_rarity[r])] = r;
  for (const Picture::Pixel& pixel : picture.opaque) ++count[rank[pixel.grey]];
  for (std::size_t r = 0; r < 256; ++r) start[r + 1] = start[r] + count[r];
  grey_probes_.resize(picture.opaque.size());
  for (const Picture::Pixel& pixel : picture.opaque) {
    const auto low = static_cast<std::uint32_t>(low_of(pixel.grey));
    const auto high = static_cast<std::uint32_t>(high_of(pixel.grey));
    grey_probes_[start[rank[pixel.grey]]++] = {static_cast<std::ptrdiff_t>(pixel.y) * grey_stride_ + pixel.x,
                                               low * 0x01010101u, high * 0x01010101u};
  }
}

PictureSearcher::Outcome PictureSearcher::FindOne(const Image& image, const SearchRect& region, const Picture& picture,
                                                  std::uint32_t tolerance, double similarity, int direction,
                                                  PictureMatch& match) {
  const int width = picture.image.width;
  const int height = picture.image.height;
  if (picture.opaque.empty() || width > region.x2 - region.x1 + 1 || height > region.y2 - region.y1 + 1) {
    return Outcome::kNotFound;
  }
  const int x_last = region.x2 - width + 1;
  const int y_last = region.y2 - height + 1;
  const int allowed = picture.opaque_pixels - RequiredMatches(similarity, picture.opaque_pixels);

  offsets_.resize(picture.opaque.size());
  for (std::size_t i = 0; i < picture.opaque.size(); ++i) {
    offsets_[i] = static_cast<std::ptrdiff_t>(picture.opaque[i].y) * image.width + picture.opaque[i].x;
  }
  Scan::Filter filter = Scan::Filter::kNone;
  const int grey_threshold = GreyThreshold(tolerance);
  if (allowed == 0) {
    filter = Scan::Filter::kAnchor;
  } else if (grey_threshold < 255 && allowed < 65535) {
    filter = Scan::Filter::kGrey;
    PrepareGrey(image, region);
    OrderGreyProbes(picture, grey_threshold);
  }
  const Scan scan{
      image,  region, picture, tolerance, allowed, direction == 1 || direction == 3, direction == 2 || direction == 3,
      filter, *this};

  int first_x = 0;
  int first_y = 0;
  const Outcome first = scan.Run(region.x1, x_last, region.y1, y_last, [&](int x, int y, int) {
    first_x = x;
    first_y = y;
    return true;
  });
  if (first != Outcome::kFound) return first;
  match.x = first_x;
  match.y = first_y;
  if (allowed == 0) return Outcome::kFound;  // every passing position matches fully: the first one is best

  int best = -1;
  const Outcome refined = scan.Run(std::max(region.x1, first_x - width / 2), std::min(x_last, first_x + width / 2),
                                   std::max(region.y1, first_y - height / 2), std::min(y_last, first_y + height / 2),
                                   [&](int x, int y, int matches) {
                                     if (matches > best) {
                                       best = matches;
                                       match.x = x;
                                       match.y = y;
                                     }
                                     return matches == picture.opaque_pixels;  // nothing can beat a full match
                                   });
  return refined == Outcome::kInterrupted ? Outcome::kInterrupted : Outcome::kFound;
}

std::optional<PictureMatch> PictureSearcher::Find(const Image& image, SearchRect region,
                                                  const std::vector<std::shared_ptr<const Picture>>& pictures,
                                                  std::uint32_t tolerance, double similarity, int direction) {
  if (image.Empty()) return std::nullopt;
  const SearchRect clipped{std::max(region.x1, 0), std::max(region.y1, 0), std::min(region.x2, image.width - 1),
                           std::min(region.y2, image.height - 1)};
  if (clipped.x1 > clipped.x2 || clipped.y1 > clipped.y2) return std::nullopt;
  grey_ready_ = false;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    if (pictures[i] == nullptr) continue;
    if (InterruptionRequested()) return std::nullopt;
    PictureMatch match;
    switch (FindOne(image, clipped, *pictures[i], tolerance & 0xFFFFFFu, similarity, direction, match)) {
      case Outcome::kFound:
        match.index = static_cast<int>(i);
        return match;
      case Outcome::kInterrupted:
        return std::nullopt;
      case Outcome::kNotFound:
        break;
    }
  }
  return std::nullopt;
}

}  // namespace qs
