#include "automation/search/picture_search.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <random>
#include <system_error>

#include "automation/search/picture_scan.h"
#include "core/bmp_file.h"
#include "core/interruption.h"

// How the search stays fast. Every position is decided by the exact test (picture_scan), 32
// positions at a time, probe by probe, until every one of the 32 has missed too often; the
// probes whose colours are rarest in the region go first, so where the picture is not, few
// are needed. Where some pixels may miss, a position cannot be rejected before (allowed + 1)
// probes, so a cheaper prefilter runs first: the same count on a one-byte copy of the region
// (one channel, or the grey level: whichever the sampled region says rejects soonest), 32
// positions per instruction, the rarest levels first. A pixel near on every channel is near
// on each channel and in grey within that plane's threshold, so the plane's misses never
// exceed real ones and the prefilter never drops a passing position. Where many misses are
// allowed, the range bound (range_bound.h) goes before the prefilter: it rules out whole
// groups of positions with a table look-up per tile of 8 x 8 pixels instead of a probe per
// pixel, and a sample of the region decides whether it pays. Large regions are shared among
// the cores.

namespace qs {

namespace {

// Regions with fewer pixels than this make their grey copy on this thread alone.
constexpr int kPixelsWorthSharing = 1 << 18;
// Rows of the region per task when the grey copy is shared among the cores.
constexpr int kGreyRowsPerTask = 64;
// The share of the region one colour must cover for the flat-colour bound to be worth its table.
constexpr double kFlatShare = 0.25;
// The range bound is tried where a position may miss at least this often, the region has at
// least this many positions (its planes cost about a read pass), and judged on this many
// groups of positions. Its planes are made in bands of this many rows per task (each band
// reads kBox - 1 rows more).
constexpr int kRangeBoundAllowed = 16;
constexpr std::int64_t kRangeBoundPositions = std::int64_t{1} << 16;
constexpr int kRangeSampleGroups = 32;
constexpr int kRangeRowsPerTask = 64;

// Runs task(0) ... task(count - 1) for a region of `pixels`, shared among the cores when it
// is large enough to be worth it (or tests ask for it).
void RunTasks(int count, int pixels, const std::function<void(int)>& task) {
  if ((pixels >= kPixelsWorthSharing || SharingEverySearch()) && count > 1) {
    ShareAmongCores(count, task);
  } else {
    for (int i = 0; i < count; ++i) task(i);
  }
}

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

int PlaneThreshold(search_kernels::Plane plane, std::uint32_t tolerance) {
  return plane == search_kernels::Plane::kGrey ? GreyThreshold(tolerance)
                                               : static_cast<int>(tolerance >> (8 * static_cast<int>(plane)) & 0xFFu);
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

void PictureSearcher::PreparePlane(const Image& image, const SearchRect& region, search_kernels::Plane plane) {
  if (grey_ready_ && grey_plane_ == plane && grey_rect_ == region) return;
  const int width = region.x2 - region.x1 + 1;
  const int height = region.y2 - region.y1 + 1;
  grey_stride_ = width + 32;  // a block of 32 positions reads up to 31 past the last one
  grey_.resize(static_cast<std::size_t>(grey_stride_) * static_cast<std::size_t>(height));
  const auto rows = [&](int task) {
    for (int row = task * kGreyRowsPerTask; row < std::min(height, (task + 1) * kGreyRowsPerTask); ++row) {
      search_kernels::PlaneRow(
          &image.pixels[static_cast<std::size_t>(region.y1 + row) * static_cast<std::size_t>(image.width) +
                        static_cast<std::size_t>(region.x1)],
          width, plane, grey_.data() + row * grey_stride_);
    }
  };
  RunTasks((height + kGreyRowsPerTask - 1) / kGreyRowsPerTask, width * height, rows);
  grey_plane_ = plane;
  grey_rect_ = region;
  grey_ready_ = true;
  ranges_ready_ = false;
}

void PictureSearcher::PrepareRanges() {
  if (ranges_ready_) return;
  const int width = grey_rect_.x2 - grey_rect_.x1 + 1;
  const int height = grey_rect_.y2 - grey_rect_.y1 + 1;
  const int boxes_across = width - range_bound::kBox + 1;
  const int boxes_down = height - range_bound::kBox + 1;
  const auto rows = [&](int task) {
    const int begin = task * kRangeRowsPerTask;
    range_bound::BoxRanges(grey_.data(), grey_stride_, boxes_across, begin,
                           std::min(boxes_down, begin + kRangeRowsPerTask), range_lowest_.data(),
                           range_highest_.data());
  };
  RunTasks((boxes_down + kRangeRowsPerTask - 1) / kRangeRowsPerTask, width * height, rows);
  ranges_ready_ = true;
}

void PictureSearcher::UseRangeBound(const Picture& picture, int threshold, int allowed, PictureScan& scan) {
  const int width = picture.image.width;
  const int height = picture.image.height;
  const int region_width = grey_rect_.x2 - grey_rect_.x1 + 1;
  const int region_height = grey_rect_.y2 - grey_rect_.y1 + 1;
  const std::int64_t positions =
      static_cast<std::int64_t>(region_width - width + 1) * static_cast<std::int64_t>(region_height - height + 1);
  if (!range_bound::Available() || allowed < kRangeBoundAllowed || width < 2 * range_bound::kBox ||
      height < 2 * range_bound::kBox || positions < kRangeBoundPositions) {
    return;
  }
  pixel_ranges_.clear();
  for (const Picture::Pixel& pixel : picture.opaque) {
    const int value = search_kernels::PlaneOf(pixel.colour, grey_plane_);
    pixel_ranges_.push_back({pixel.x, pixel.y, std::max(value - threshold, 0), std::min(value + threshold, 255)});
  }
  range_bound::MakeTiles(pixel_ranges_, width, height, grey_stride_, range_tiles_);
  if (range_tiles_.empty()) return;
  range_lowest_.resize(grey_.size());
  range_highest_.resize(grey_.size());
  // Tried on groups of positions spread over the region, as the scan meets them (four blocks
  // of 32, after the flat-colour bound): the prefilter's work on a group ends only once all
  // of its positions are ruled out, so the bound spares it where it rules out a whole group.
  // Worth it when that spares more than the bound costs (a tile about three quarters of a
  // prefilter probe, the prefilter at least allowed + 1 probes, the planes about eight
  // probes' worth a position). Until the planes are made, the boxes a group needs are made
  // for it alone.
  const int tile_count = static_cast<int>(range_tiles_.size());
  const int x_last = region_width - width;
  const int y_last = region_height - height;
  const int boxes_across = region_width - range_bound::kBox + 1;
  std::int64_t groups_alive = 0;
  std::int64_t groups_ruled_out = 0;
  for (int i = 0; i < kRangeSampleGroups; ++i) {
    const int x =
        static_cast<int>(static_cast<std::int64_t>(x_last) * ((i * 7) % kRangeSampleGroups) / kRangeSampleGroups);
    const int y = static_cast<int>(static_cast<std::int64_t>(y_last) * i / kRangeSampleGroups);
    std::uint32_t lanes[4] = {0, 0, 0, 0};
    bool any = false;
    for (int b = 0; b < 4; ++b) {
      const int count = std::min(32, x_last - (x + 32 * b) + 1);
      if (count <= 0) break;
      lanes[b] = count >= 32 ? 0xFFFFFFFFu : (1u << count) - 1;
      if (scan.flat != nullptr) {
        lanes[b] &=
            scan.flat->FewerThan(grey_rect_.x1 + x + 32 * b, grey_rect_.y1 + y, count, width, height, scan.flat_limit);
      }
      any = any || lanes[b] != 0;
    }
    if (!any) continue;
    ++groups_alive;
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * grey_stride_ + x;
    if (!ranges_ready_) {
      range_bound::BoxRanges(grey_.data() + x, grey_stride_,
                             std::min(boxes_across - x, 128 + width - range_bound::kBox), y,
                             y + (height / range_bound::kBox - 1) * range_bound::kBox + 1, range_lowest_.data() + x,
                             range_highest_.data() + x);
    }
    range_bound::Survivors(range_lowest_.data() + at, range_highest_.data() + at, range_tiles_.data(), tile_count,
                           allowed, lanes, 4);
    if ((lanes[0] | lanes[1] | lanes[2] | lanes[3]) == 0) ++groups_ruled_out;
  }
  const std::int64_t planes_cost = ranges_ready_ ? 0 : std::int64_t{32} * kRangeSampleGroups;
  if (groups_ruled_out * (allowed + 1) * 4 <= planes_cost + groups_alive * tile_count * 3) return;
  PrepareRanges();
  scan.range_lowest = range_lowest_.data();
  scan.range_highest = range_highest_.data();
  scan.range_tiles = range_tiles_.data();
  scan.range_tile_count = tile_count;
}

void PictureSearcher::SampleColours(const Image& image, const SearchRect& region) {
  if (colours_ready_ && colours_rect_ == region) return;
  // Counts of a sample of the region's pixels by 16 levels per channel, then summed over
  // every box from level 0, so that any box of levels is counted with eight look-ups.
  colour_counts_.assign(kColourTableSize, 0);
  std::array<std::array<std::uint32_t, 256>, 4> histograms{};
  const auto cell = [](int r, int g, int b) { return static_cast<std::size_t>((r * 17 + g) * 17 + b); };
  // A few thousand pixels are enough to tell which colours and levels are rare here.
  const int height = region.y2 - region.y1 + 1;
  const int width = region.x2 - region.x1 + 1;
  const int row_step = height >= 256 ? 16 : height >= 32 ? 4 : 1;
  const int column_step = width >= 512 ? 32 : width >= 64 ? 8 : 1;
  sample_.clear();
  for (int y = region.y1; y <= region.y2; y += row_step) {
    const std::uint32_t* line = &image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width)];
    for (int x = region.x1 + (y / row_step) % column_step; x <= region.x2; x += column_step) {
      const std::uint32_t pixel = line[x];
      sample_.push_back(pixel);
      ++colour_counts_[cell(static_cast<int>(pixel >> 20 & 15u) + 1, static_cast<int>(pixel >> 12 & 15u) + 1,
                            static_cast<int>(pixel >> 4 & 15u) + 1)];
      for (int plane = 0; plane < 4; ++plane) {
        ++histograms[static_cast<std::size_t>(plane)]
                    [search_kernels::PlaneOf(pixel, static_cast<search_kernels::Plane>(plane))];
      }
    }
  }
  for (std::size_t plane = 0; plane < 4; ++plane) {
    for (std::size_t v = 0; v < 256; ++v) plane_below_[plane][v + 1] = plane_below_[plane][v] + histograms[plane][v];
  }
  for (int r = 1; r <= 16; ++r) {
    for (int g = 1; g <= 16; ++g) {
      for (int b = 1; b <= 16; ++b) {
        colour_counts_[cell(r, g, b)] += colour_counts_[cell(r - 1, g, b)] + colour_counts_[cell(r, g - 1, b)] +
                                         colour_counts_[cell(r, g, b - 1)] - colour_counts_[cell(r - 1, g - 1, b)] -
                                         colour_counts_[cell(r - 1, g, b - 1)] - colour_counts_[cell(r, g - 1, b - 1)] +
                                         colour_counts_[cell(r - 1, g - 1, b - 1)];
      }
    }
  }
  commonest_ready_ = false;
  colours_rect_ = region;
  colours_ready_ = true;
}

void PictureSearcher::UseFlatBound(const Query& query, const SearchRect& within, int allowed, PictureScan& scan) {
  // Worth a table only where one colour covers much of the region; and only for a picture
  // that cannot match where that colour is all there is.
  const Picture& picture = query.picture;
  const int area = picture.image.width * picture.image.height;
  if (area > 65535) return;
  if (!commonest_ready_) {
    // The commonest colour of the sample, and how common it is.
    std::sort(sample_.begin(), sample_.end());
    commonest_colour_ = 0;
    std::size_t best = 0;
    for (std::size_t i = 0; i < sample_.size();) {
      std::size_t j = i;
      while (j < sample_.size() && sample_[j] == sample_[i]) ++j;
      if (j - i > best) {
        best = j - i;
        commonest_colour_ = sample_[i];
      }
      i = j;
    }
    commonest_share_ = sample_.empty() ? 0.0 : static_cast<double>(best) / static_cast<double>(sample_.size());
    commonest_ready_ = true;
  }
  if (commonest_share_ < kFlatShare) return;
  int near = 0;
  for (const Picture::Pixel& pixel : picture.opaque) {
    near += search_kernels::Near(pixel.colour, commonest_colour_, query.tolerance) ? 1 : 0;
  }
  // A window holding c pixels of the colour has at least c - (transparent pixels) of them at
  // opaque pixels, of which at most `near` can match: it passes only with fewer than this.
  const int limit = allowed + 1 + (area - picture.opaque_pixels) + near;
  if (limit > area) return;
  flat_.Prepare(query.image, within, commonest_colour_);
  scan.flat = &flat_;
  scan.flat_limit = limit;
}

void PictureSearcher::OrderColourProbes(const Picture& picture, const Image& image, std::uint32_t tolerance) {
  // The sampled pixels in the box of levels around each colour (more than are near it): the
  // probes with the fewest go first, after the two anchors; equal ones keep the shuffled order.
  const auto cell = [](int r, int g, int b) { return static_cast<std::size_t>((r * 17 + g) * 17 + b); };
  const auto hits = [&](std::uint32_t colour) {
    int low[3];
    int high[3];
    for (int c = 0; c < 3; ++c) {
      const int value = static_cast<int>(colour >> (16 - 8 * c) & 0xFFu);
      const int allowed = static_cast<int>(tolerance >> (16 - 8 * c) & 0xFFu);
      low[c] = std::max(value - allowed, 0) >> 4;  // cells low..high, shifted by one in the table
      high[c] = (std::min(value + allowed, 255) >> 4) + 1;
    }
    return colour_counts_[cell(high[0], high[1], high[2])] - colour_counts_[cell(low[0], high[1], high[2])] -
           colour_counts_[cell(high[0], low[1], high[2])] - colour_counts_[cell(high[0], high[1], low[2])] +
           colour_counts_[cell(low[0], low[1], high[2])] + colour_counts_[cell(low[0], high[1], low[2])] +
           colour_counts_[cell(high[0], low[1], low[2])] - colour_counts_[cell(low[0], low[1], low[2])];
  };
  // A counting sort by the bit width of the count: quick, and probes of about the same
  // rarity keep their shuffled order.
  const std::size_t n = picture.opaque.size();
  probe_order_.resize(n);
  probe_hits_.resize(n);
  std::array<std::size_t, 35> start{};
  for (std::size_t i = 0; i < n; ++i) {
    const int key =
        i < 2 ? 0 : 1 + static_cast<int>(std::bit_width(static_cast<unsigned>(hits(picture.opaque[i].colour))));
    probe_hits_[i] = key;
    ++start[static_cast<std::size_t>(key) + 1];
  }
  for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
  for (std::size_t i = 0; i < n; ++i)
    probe_order_[start[static_cast<std::size_t>(probe_hits_[i])]++] = static_cast<int>(i);
  offsets_.resize(n);
  colours_.resize(n);
  largest_offset_ = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const Picture::Pixel& pixel = picture.opaque[static_cast<std::size_t>(probe_order_[k])];
    offsets_[k] = static_cast<std::ptrdiff_t>(pixel.y) * image.width + pixel.x;
    colours_[k] = pixel.colour;
    largest_offset_ = std::max(largest_offset_, offsets_[k]);
  }
}

search_kernels::Plane PictureSearcher::ChoosePlane(const Picture& picture, std::uint32_t tolerance) const {
  // The plane where the picture's pixels are expected to miss most often at a position
  // picked at random: there positions where the picture is not run out of allowed misses
  // soonest. Grey wins ties; a plane whose threshold lets everything through never wins.
  search_kernels::Plane best = search_kernels::Plane::kGrey;
  std::uint64_t best_misses = 0;
  for (const auto plane : {search_kernels::Plane::kGrey, search_kernels::Plane::kRed, search_kernels::Plane::kGreen,
                           search_kernels::Plane::kBlue}) {
    const int threshold = PlaneThreshold(plane, tolerance);
    if (threshold >= 255) continue;
    const auto& below = plane_below_[static_cast<std::size_t>(plane)];
    std::uint64_t misses = 0;
    for (const Picture::Pixel& pixel : picture.opaque) {
      const int value = search_kernels::PlaneOf(pixel.colour, plane);
      misses += below[256] - (below[static_cast<std::size_t>(std::min(value + threshold, 255) + 1)] -
                              below[static_cast<std::size_t>(std::max(value - threshold, 0))]);
    }
    if (misses > best_misses) {
      best = plane;
      best_misses = misses;
    }
  }
  return best;
}

void PictureSearcher::OrderPlaneProbes(const Picture& picture, search_kernels::Plane plane, int threshold) {
  // The probes whose range the region's pixels fall into least often go first: they reach
  // the allowed number of misses soonest where the picture is not.
  const auto& below = plane_below_[static_cast<std::size_t>(plane)];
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
  for (const Picture::Pixel& pixel : picture.opaque) ++count[rank[search_kernels::PlaneOf(pixel.colour, plane)]];
  for (std::size_t r = 0; r < 256; ++r) start[r + 1] = start[r] + count[r];
  grey_probes_.resize(picture.opaque.size());
  for (const Picture::Pixel& pixel : picture.opaque) {
    const std::uint8_t value = search_kernels::PlaneOf(pixel.colour, plane);
    const auto low = static_cast<std::uint32_t>(low_of(value));
    const auto high = static_cast<std::uint32_t>(high_of(value));
    grey_probes_[start[rank[value]]++] = {static_cast<std::ptrdiff_t>(pixel.y) * grey_stride_ + pixel.x,
                                          low * 0x01010101u, high * 0x01010101u};
  }
}

PictureScan PictureSearcher::ExactScan(const Query& query, const SearchRect& within, int allowed) {
  SampleColours(query.image, within);
  OrderColourProbes(query.picture, query.image, query.tolerance);
  PictureScan scan{query.image,
                   within,
                   within.x2 - query.picture.image.width + 1,
                   within.y2 - query.picture.image.height + 1,
                   query.tolerance,
                   allowed,
                   query.picture.opaque_pixels,
                   query.direction == 1 || query.direction == 3,
                   query.direction == 2 || query.direction == 3,
                   query.picture.image.width,
                   query.picture.image.height};
  scan.offsets = offsets_.data();
  scan.colours = colours_.data();
  scan.probe_count = static_cast<int>(colours_.size());
  scan.largest_offset = largest_offset_;
  return scan;
}

PictureSearcher::Outcome PictureSearcher::FindOne(const Query& query, const SearchRect& within, bool first_only,
                                                  int& first_x, int& first_y, PictureMatch& match) {
  const Image& image = query.image;
  const Picture& picture = query.picture;
  const int width = picture.image.width;
  const int height = picture.image.height;
  if (picture.opaque.empty() || width > within.x2 - within.x1 + 1 || height > within.y2 - within.y1 + 1) {
    return Outcome::kNotFound;
  }
  const int allowed = picture.opaque_pixels - RequiredMatches(query.similarity, picture.opaque_pixels);
  PictureScan scan = ExactScan(query, within, allowed);
  const search_kernels::Plane plane =
      allowed > 0 ? ChoosePlane(picture, query.tolerance) : search_kernels::Plane::kGrey;
  const int threshold = PlaneThreshold(plane, query.tolerance);
  if (allowed > 0) UseFlatBound(query, within, allowed, scan);
  if (allowed > 0 && threshold < 255 && allowed < 65535) {
    PreparePlane(image, within, plane);
    OrderPlaneProbes(picture, plane, threshold);
    scan.grey = grey_.data();
    scan.grey_stride = grey_stride_;
    scan.grey_probes = grey_probes_.data();
    scan.grey_probe_count = static_cast<int>(grey_probes_.size());
    UseRangeBound(picture, threshold, allowed, scan);
  }

  const PictureScan::Outcome first = scan.First(first_x, first_y);
  if (first != PictureScan::Outcome::kFound) {
    return first == PictureScan::Outcome::kInterrupted ? Outcome::kInterrupted : Outcome::kNotFound;
  }
  match.x = first_x;
  match.y = first_y;
  // Where every pixel must match, every passing position matches fully: the first one is best.
  if (first_only || allowed == 0) return Outcome::kFound;
  // A scan of the whole region refines with its prefilter; one of a part leaves it to Refine.
  return within == query.region ? BestNear(scan, first_x, first_y, match) : Refine(query, first_x, first_y, match);
}

PictureSearcher::Outcome PictureSearcher::BestNear(const PictureScan& scan, int first_x, int first_y,
                                                   PictureMatch& match) {
  const int half_width = scan.picture_width / 2;
  const int half_height = scan.picture_height / 2;
  const PictureScan::Outcome refined = scan.Best(
      std::max(scan.region.x1, first_x - half_width), std::min(scan.x_last, first_x + half_width),
      std::max(scan.region.y1, first_y - half_height), std::min(scan.y_last, first_y + half_height), match.x, match.y);
  return refined == PictureScan::Outcome::kInterrupted ? Outcome::kInterrupted : Outcome::kFound;
}

PictureSearcher::Outcome PictureSearcher::Refine(const Query& query, int first_x, int first_y, PictureMatch& match) {
  const Picture& picture = query.picture;
  match.x = first_x;
  match.y = first_y;
  const int allowed = picture.opaque_pixels - RequiredMatches(query.similarity, picture.opaque_pixels);
  if (allowed == 0) return Outcome::kFound;
  // A few hundred positions: the exact test alone, without a prefilter to prepare.
  return BestNear(ExactScan(query, query.region, allowed), first_x, first_y, match);
}

PictureSearcher::Outcome PictureSearcher::SearchAgain(const Query& query, const Remembered& earlier, int& first_x,
                                                      int& first_y, PictureMatch& match) {
  if (earlier.since.kind == FrameChange::Kind::kUnknown) {
    return FindOne(query, query.region, false, first_x, first_y, match);
  }
  first_x = earlier.first_x;
  first_y = earlier.first_y;
  if (earlier.found) match = earlier.match;
  if (earlier.since.kind == FrameChange::Kind::kNone) return earlier.found ? Outcome::kFound : Outcome::kNotFound;

  // The positions whose pixels meet the change are the only ones whose answer may differ;
  // they are the positions of the rectangle `touched` of pixels.
  const int width = query.picture.image.width;
  const int height = query.picture.image.height;
  const SearchRect& region = query.region;
  const SearchRect& change = earlier.since.area;
  const SearchRect touched{std::max(region.x1, change.x1 - width + 1), std::max(region.y1, change.y1 - height + 1),
                           std::min(region.x2, change.x2 + width - 1), std::min(region.y2, change.y2 + height - 1)};
  const int x_low = touched.x1;  // those positions
  const int x_high = touched.x2 - width + 1;
  const int y_low = touched.y1;
  const int y_high = touched.y2 - height + 1;
  const bool none_touched = x_low > x_high || y_low > y_high;
  if (!earlier.found) {
    if (none_touched) return Outcome::kNotFound;
    return FindOne(query, touched, false, first_x, first_y, match);
  }
  if (none_touched) return Outcome::kFound;
  // The first hit of the earlier frame still passes, unless its row was touched; then the
  // search starts over. Positions before it passed nowhere, except perhaps touched ones.
  if (first_y >= y_low && first_y <= y_high) return FindOne(query, region, false, first_x, first_y, match);
  const bool upwards = query.direction == 1 || query.direction == 3;
  if (upwards ? y_low > first_y : y_high < first_y) {
    int x = 0;
    int y = 0;
    PictureMatch earlier_hit;
    switch (FindOne(query, touched, true, x, y, earlier_hit)) {
      case Outcome::kInterrupted:
        return Outcome::kInterrupted;
      case Outcome::kFound:
        first_x = x;
        first_y = y;
        return Refine(query, first_x, first_y, match);
      case Outcome::kNotFound:
        break;
    }
  }
  // The same first hit: its refinement holds unless a touched position lies near it.
  const bool near_touched = first_x + width / 2 >= x_low && first_x - width / 2 <= x_high &&
                            first_y + height / 2 >= y_low && first_y - height / 2 <= y_high;
  return near_touched ? Refine(query, first_x, first_y, match) : Outcome::kFound;
}

PictureSearcher::Outcome PictureSearcher::Search(const Query& query, const std::shared_ptr<const Picture>& picture,
                                                 std::uint64_t frame, PictureMatch& match) {
  const auto same_search = [&](const Remembered& r) {
    return r.frame == frame && r.picture == picture && r.region == query.region && r.tolerance == query.tolerance &&
           r.similarity == query.similarity && r.direction == query.direction;
  };
  const auto earlier =
      frame == 0 ? remembered_.end() : std::find_if(remembered_.begin(), remembered_.end(), same_search);
  int first_x = -1;
  int first_y = -1;
  const Outcome outcome = earlier != remembered_.end() ? SearchAgain(query, *earlier, first_x, first_y, match)
                                                       : FindOne(query, query.region, false, first_x, first_y, match);
  if (frame == 0) return outcome;
  if (outcome == Outcome::kInterrupted) {
    if (earlier != remembered_.end()) remembered_.erase(earlier);
    return outcome;
  }
  Remembered answer{picture,
                    query.region,
                    query.tolerance,
                    query.similarity,
                    query.direction,
                    frame,
                    FrameChange{FrameChange::Kind::kNone, {}},
                    outcome == Outcome::kFound,
                    first_x,
                    first_y,
                    match};
  if (earlier != remembered_.end()) {
    *earlier = std::move(answer);
  } else {
    if (remembered_.size() >= kRememberedSearches) remembered_.erase(remembered_.begin());
    remembered_.push_back(std::move(answer));
  }
  return outcome;
}

void PictureSearcher::FrameFollows(std::uint64_t earlier, std::uint64_t frame, const FrameChange& change) {
  std::erase_if(remembered_,
                [&](const Remembered& r) { return r.frame != earlier || change.kind == FrameChange::Kind::kUnknown; });
  for (Remembered& r : remembered_) {
    r.frame = frame;
    r.since = Combined(r.since, change);
  }
}

std::optional<PictureMatch> PictureSearcher::Find(const Image& image, SearchRect region,
                                                  const std::vector<std::shared_ptr<const Picture>>& pictures,
                                                  std::uint32_t tolerance, double similarity, int direction,
                                                  std::uint64_t frame) {
  if (image.Empty()) return std::nullopt;
  const SearchRect clipped{std::max(region.x1, 0), std::max(region.y1, 0), std::min(region.x2, image.width - 1),
                           std::min(region.y2, image.height - 1)};
  if (clipped.x1 > clipped.x2 || clipped.y1 > clipped.y2) return std::nullopt;
  if (frame == 0 || frame != prepared_frame_) {
    grey_ready_ = false;
    colours_ready_ = false;
    flat_.Forget();
  }
  prepared_frame_ = frame;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    if (pictures[i] == nullptr) continue;
    if (InterruptionRequested()) return std::nullopt;
    PictureMatch match;
    const Query query{image, clipped, *pictures[i], tolerance & 0xFFFFFFu, similarity, direction};
    switch (Search(query, pictures[i], frame, match)) {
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
