/*
 * Reads and writes BMP pictures, leaving the pixel work to stb and checking the header itself
 * beforehand. A file is opened, its first bytes go through ParseHeader, and only then are the
 * bytes up to the last row read and handed to DecodeBmp, which checks them again because it also
 * takes bytes straight from callers. The size queries stop after ParseHeader. Writing runs the
 * other way, from packed pixels through stb into a string and then to an atomic file write.
 * Failures come back as an empty result or false, with a reason if the caller passed an error
 * string.
 */
#include "core/bmp_file.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "core/file_io.h"

namespace qs {

namespace {

// Low byte first: 0x34 0x12 gives 0x1234. The cast to unsigned char keeps bytes from 0x80 up from
// being sign-extended. The caller must make sure that at + 1 is inside the view.
std::uint32_t Le16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

std::uint32_t Le32(std::string_view bytes, std::size_t at) { return Le16(bytes, at) | Le16(bytes, at + 2) << 16; }

// Returns false so that a bool function can fail in one statement; functions returning an optional
// return nullopt themselves.
bool Fail(std::string* error, const std::string& reason) {
  if (error != nullptr) *error = reason;
  return false;
}

// What the header says, as far as the reader needs it.
struct Header {
  BmpSize size;
  std::int64_t pixel_offset = 0;
  std::int64_t row_bytes = 0;
  // With pixels at byte 54 and two rows of 12 bytes this is 54 + 24 = 78.
  std::int64_t Needed() const { return pixel_offset + row_bytes * size.height; }  // bytes up to the last row
};

// The 14-byte file header plus the longest info header ParseHeader accepts, so one read of 138
// bytes is enough for any of them.
constexpr std::size_t kLongestHeaders = 14 + 124;

// Checks the header fields alone; the size limits come before anything looks at the pixels.
std::optional<Header> ParseHeader(std::string_view bytes, std::string* error) {
  if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') {
    Fail(error, "not a BMP file");
    return std::nullopt;
  }
  // 18 bytes reach just past the info header's own size field at byte 14, which decides where the
  // other fields lie.
  if (bytes.size() < 18) {
    Fail(error, "BMP file is truncated (header)");
    return std::nullopt;
  }
  const std::uint32_t data_offset = Le32(bytes, 10);
  const std::uint32_t header_size = Le32(bytes, 14);
  if (header_size != 12 && header_size != 40 && header_size != 52 && header_size != 56 && header_size != 108 &&
      header_size != 124) {
    Fail(error, "BMP header of unknown size " + std::to_string(header_size));
    return std::nullopt;
  }
  // From here on the fixed offsets are in range: the 12-byte form guarantees 26 bytes and is read
  // up to byte 25, the longer ones guarantee at least 54 and are read up to byte 33.
  if (bytes.size() < 14 + static_cast<std::size_t>(header_size)) {
    Fail(error, "BMP file is truncated (header)");
    return std::nullopt;
  }
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::uint32_t bits = 0;
  std::uint32_t compression = 0;
  // The 12-byte header has unsigned 16-bit sides and no compression field, so compression stays 0.
  if (header_size == 12) {
    width = Le16(bytes, 18);
    height = Le16(bytes, 20);
    bits = Le16(bytes, 24);
  } else {
    // The sides are signed here, and a negative height marks rows stored top-down.
    width = static_cast<std::int32_t>(Le32(bytes, 18));
    height = static_cast<std::int32_t>(Le32(bytes, 22));
    bits = Le16(bytes, 28);
    compression = Le32(bytes, 30);
  }
  if (compression == 1 || compression == 2) {
    Fail(error, "BMP with RLE compression is not supported");
    return std::nullopt;
  }
  if (compression != 0 && compression != 3 && compression != 6) {
    Fail(error, "BMP compression " + std::to_string(compression) + " is not supported");
    return std::nullopt;
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    Fail(error, "BMP with " + std::to_string(bits) + " bits per pixel is not supported");
    return std::nullopt;
  }
  if (height < 0) height = -height;  // top-down rows; 64 bits, so even INT32_MIN turns round
  const std::string size_text = std::to_string(width) + "x" + std::to_string(height);
  if (width <= 0 || height <= 0) {
    Fail(error, "BMP of size " + size_text + " is not supported");
    return std::nullopt;
  }
  // Both limits are needed: 8192 x 8192 passes the side limit but has 2^26 pixels, twice the
  // allowed total.
  if (width > kMaxBmpSide || height > kMaxBmpSide || width * height > kMaxBmpPixels) {
    Fail(error, "BMP of size " + size_text + " is larger than any screen (at most " + std::to_string(kMaxBmpSide) +
                    " a side and " + std::to_string(kMaxBmpPixels) + " pixels)");
    return std::nullopt;
  }
  // Together with the pixel limit this bounds Needed(), and so the buffer ReadBmpFile allocates,
  // to 2^27 + 2^20 bytes at 32 bits per pixel.
  if (data_offset > kMaxBmpPixelOffset) {
    Fail(error, "BMP pixels start too far into the file (" + std::to_string(data_offset) + ")");
    return std::nullopt;
  }
  Header header;
  header.size = {static_cast<int>(width), static_cast<int>(height)};
  header.pixel_offset = data_offset;
  // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
  // units, so 16 bytes.
  header.row_bytes = (width * bits + 31) / 32 * 4;
  return header;
}

// stb fills missing pixel data with zeros rather than failing, and would allocate whatever
// size the header claims; so the header is checked against the limits and the file's length
// first.
bool CheckHeader(std::string_view bytes, std::string* error) {
  const std::optional<Header> header = ParseHeader(bytes, error);
  if (!header) return false;
  if (header->Needed() > static_cast<std::int64_t>(bytes.size()))
    return Fail(error, "BMP file is truncated (pixel data)");
  return true;
}

// Up to `count` bytes from the start of the file; nullopt when it cannot be read.
std::optional<std::string> ReadStart(std::ifstream& file, std::size_t count) {
  std::string bytes(count, '\0');
  file.seekg(0);
  file.read(bytes.data(), static_cast<std::streamsize>(count));
  // A file shorter than count sets the end and fail bits but not bad, so it is not an error here;
  // gcount then gives the real length.
  if (file.bad()) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  // Without this the end-of-file state of a short read would make the next ReadStart on the same
  // stream fail.
  file.clear();
  return bytes;
}

// Opens only regular files: a name for a pipe or a device would block or never end.
bool OpenRegular(const std::filesystem::path& path, std::ifstream& file, std::string* error) {
  std::error_code ignored;
  // The error_code overload makes a missing or unreachable path come out as false instead of
  // throwing.
  if (!std::filesystem::is_regular_file(path, ignored)) return Fail(error, "cannot read " + path.string());
  file.open(path, std::ios::binary);
  if (!file) return Fail(error, "cannot read " + path.string());
  return true;
}

void Put16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFFu));
  out.push_back(static_cast<char>(value >> 8 & 0xFFu));
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFFu);
  Put16(out, value >> 16);
}

// stb (2.27) sizes the palette of a file with the oldest, 12-byte header three entries short
// and leaves those unset; the same file with a 40-byte header and four-byte entries reads
// right. Expects a header that CheckHeader accepted.
std::string WithInfoHeader(std::string_view bytes) {
  const std::uint32_t data_offset = Le32(bytes, 10);
  const std::size_t palette_start = 14 + 12;
  // Old palette entries take 3 bytes each and fill the space up to the pixels. Pixels at byte 74
  // give (74 - 26) / 3 = 16 entries and a new offset of 14 + 40 + 64 = 118. The comparison comes
  // first because the unsigned subtraction would wrap.
  const std::size_t entries =
      data_offset > palette_start ? std::min<std::size_t>((data_offset - palette_start) / 3, 256) : 0;
  const auto new_offset = static_cast<std::uint32_t>(14 + 40 + 4 * entries);
  std::string out = "BM";
  Put32(out, new_offset + static_cast<std::uint32_t>(bytes.size() - data_offset));
  Put32(out, 0);
  Put32(out, new_offset);
  Put32(out, 40);
  Put32(out, Le16(bytes, 18));                // width
  Put32(out, Le16(bytes, 20));                // height
  Put16(out, 1);                              // planes
  Put16(out, Le16(bytes, 24));                // bits per pixel
  for (int i = 0; i < 6; ++i) Put32(out, 0);  // no compression, sizes and resolution unset, all entries used
  // Each entry keeps its three colour bytes in order and gains a zero fourth byte.
  for (std::size_t i = 0; i < entries; ++i) {
    out.append(bytes.substr(palette_start + 3 * i, 3));
    out.push_back('\0');
  }
  out.append(bytes.substr(data_offset));
  return out;
}

}  // namespace

std::optional<Image> DecodeBmp(std::string_view bytes, std::string* error) {
  if (!CheckHeader(bytes, error)) return std::nullopt;
  std::string upgraded;
  // Only files with a palette need the rewrite; a 12-byte header with 16 bits or more goes to stb
  // unchanged.
  if (Le32(bytes, 14) == 12 && Le16(bytes, 24) <= 8) {
    upgraded = WithInfoHeader(bytes);
    // The view now points into upgraded, which is why that string is declared outside this block
    // and must live until stb has finished.
    bytes = upgraded;
  }
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
    Fail(error, "BMP file is too large");
    return std::nullopt;
  }
  int width = 0;
  int height = 0;
  int channels = 0;
  // The final 3 asks stb for RGB whatever the file holds, and the smart pointer frees the buffer
  // on every return path.
  std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> rgb(
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &width,
                            &height, &channels, 3),
      &stbi_image_free);
  if (rgb == nullptr) {
    const char* reason = stbi_failure_reason();
    Fail(error, std::string("cannot read the BMP file: ") + (reason != nullptr ? reason : "unknown reason"));
    return std::nullopt;
  }
  Image image(width, height);
  const stbi_uc* source = rgb.get();
  for (std::uint32_t& pixel : image.pixels) {
    // Packs red, green and blue as 0x00RRGGBB: 0x12, 0x34, 0x56 become 0x123456.
    pixel = static_cast<std::uint32_t>(source[0]) << 16 | static_cast<std::uint32_t>(source[1]) << 8 | source[2];
    source += 3;
  }
  return image;
}

std::optional<Image> ReadBmpFile(const std::filesystem::path& path, std::string* error) {
  std::ifstream file;
  if (!OpenRegular(path, file, error)) return std::nullopt;
  std::string reason;
  const std::optional<std::string> start = ReadStart(file, kLongestHeaders);
  const std::optional<Header> header = start ? ParseHeader(*start, &reason) : std::nullopt;
  if (!header) {
    Fail(error, path.string() + ": " + (start ? reason : "cannot be read"));
    return std::nullopt;
  }
  // Only what the pixels need: whatever follows them is never read.
  const std::optional<std::string> bytes = ReadStart(file, static_cast<std::size_t>(header->Needed()));
  if (!bytes) {
    Fail(error, "cannot read " + path.string());
    return std::nullopt;
  }
  // If the file ended early, bytes is shorter than Needed() and the check inside DecodeBmp reports
  // the truncation.
  std::optional<Image> image = DecodeBmp(*bytes, &reason);
  if (!image) Fail(error, path.string() + ": " + reason);
  return image;
}

std::optional<BmpSize> BmpHeaderSize(std::string_view bytes, std::string* error) {
  // Only the header is judged, so a file whose pixel data is cut off still yields its size.
  const std::optional<Header> header = ParseHeader(bytes, error);
  if (!header) return std::nullopt;
  return header->size;
}

std::optional<BmpSize> ReadBmpFileSize(const std::filesystem::path& path, std::string* error) {
  std::ifstream file;
  if (!OpenRegular(path, file, error)) return std::nullopt;
  const std::optional<std::string> start = ReadStart(file, kLongestHeaders);
  if (!start) {
    Fail(error, "cannot read " + path.string());
    return std::nullopt;
  }
  std::string reason;
  const std::optional<BmpSize> size = BmpHeaderSize(*start, &reason);
  if (!size) Fail(error, path.string() + ": " + reason);
  return size;
}

std::string EncodeBmp(const Image& image) {
  if (image.Empty()) return {};
  // stb takes tightly packed RGB rows and adds the BMP row padding itself; the top byte of each
  // pixel is dropped.
  std::string rgb;
  rgb.reserve(image.pixels.size() * 3);
  for (const std::uint32_t pixel : image.pixels) {
    rgb.push_back(static_cast<char>(pixel >> 16 & 0xFFu));
    rgb.push_back(static_cast<char>(pixel >> 8 & 0xFFu));
    rgb.push_back(static_cast<char>(pixel & 0xFFu));
  }
  std::string out;
  // stb may deliver the output in several pieces, so each call appends to the string passed as
  // context.
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  if (stbi_write_bmp_to_func(append, &out, image.width, image.height, 3, rgb.data()) == 0) return {};
  return out;
}

bool WriteBmpFile(const std::filesystem::path& path, const Image& image, std::string* error) {
  if (image.Empty()) return Fail(error, "nothing to write: the picture is empty");
  const std::string bytes = EncodeBmp(image);
  if (bytes.empty()) return Fail(error, "cannot encode the picture as BMP");
  return WriteFileAtomically(path, bytes, error);
}

}  // namespace qs
