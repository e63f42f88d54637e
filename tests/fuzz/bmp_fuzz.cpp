// BMP files from anywhere (a picture folder, a copied script's data): DecodeBmp must refuse what
// it cannot read, and a picture it returns must hold exactly width * height pixels, since every
// search indexes the buffer by those two numbers. The header reader must agree on the size.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/bmp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto image = qs::DecodeBmp(bytes);
  if (!image) return 0;
  if (image->width <= 0 || image->height <= 0 || image->width > qs::kMaxBmpSide || image->height > qs::kMaxBmpSide) {
    std::abort();
  }
  if (image->pixels.size() != static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height)) {
    std::abort();
  }
  const auto header = qs::BmpHeaderSize(bytes);
  if (!header || header->width != image->width || header->height != image->height) std::abort();
  const auto again = qs::DecodeBmp(qs::EncodeBmp(*image));
  if (!again || again->width != image->width || again->height != image->height || again->pixels != image->pixels) {
    std::abort();
  }
  return 0;
}
