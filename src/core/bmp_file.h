#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/image.h"

namespace qs {

// BMP files: 24- and 32-bit, 16-bit, 4- and 8-bit palettes, bottom-up and top-down, every
// header version. Anything else fails with a readable reason, never a crash.
std::optional<Image> DecodeBmp(std::string_view bytes, std::string* error = nullptr);
std::optional<Image> ReadBmpFile(const std::filesystem::path& path, std::string* error = nullptr);

// 24-bit bottom-up BMP.
std::string EncodeBmp(const Image& image);
// Written atomically (temporary file and rename).
bool WriteBmpFile(const std::filesystem::path& path, const Image& image, std::string* error = nullptr);

}  // namespace qs
