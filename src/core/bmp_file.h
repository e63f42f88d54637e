#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/image.h"

namespace qs {

// The largest picture read. A picture is only of use if it fits on a screen, and the header is
// checked against this before anything is decoded: a small file can claim a picture of
// gigabytes (a 1-bit 16384 x 8192 file has 16 MB and decodes to 134 million pixels). X11
// allows screens of 32767 x 32767, but no real one comes near: 16384 a side, and 2^25 pixels
// in all, which holds a whole 8K screen (7680 x 4320, 33.2 million).
inline constexpr int kMaxBmpSide = 16384;
inline constexpr std::int64_t kMaxBmpPixels = std::int64_t{1} << 25;
// Headers, palette and any gap before the pixels: at most this many bytes.
inline constexpr std::int64_t kMaxBmpPixelOffset = std::int64_t{1} << 20;

struct BmpSize {
  int width = 0;
  int height = 0;  // rows, whichever way they are stored
  bool operator==(const BmpSize&) const = default;
};

// BMP files: 24- and 32-bit, 16-bit, 1-, 4- and 8-bit palettes, bottom-up and top-down, every
// header version, within the limits above. Anything else fails with a readable reason, never
// a crash.
std::optional<Image> DecodeBmp(std::string_view bytes, std::string* error = nullptr);
// Reads the header first and then only the bytes the pixels need; only regular files.
std::optional<Image> ReadBmpFile(const std::filesystem::path& path, std::string* error = nullptr);

// The size a BMP's header gives, from the first bytes of the file (the file header and the
// whole info header); nullopt, with a reason, for a header that DecodeBmp would refuse.
std::optional<BmpSize> BmpHeaderSize(std::string_view bytes, std::string* error = nullptr);
// The same, reading only the header of the file.
std::optional<BmpSize> ReadBmpFileSize(const std::filesystem::path& path, std::string* error = nullptr);

// 24-bit bottom-up BMP.
std::string EncodeBmp(const Image& image);
// Written atomically (temporary file and rename).
bool WriteBmpFile(const std::filesystem::path& path, const Image& image, std::string* error = nullptr);

}  // namespace qs
