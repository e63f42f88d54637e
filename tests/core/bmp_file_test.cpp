/*
 * Checks the BMP reader and writer against bytes laid out by hand, so that a mistake shared by the
 * encoder and the decoder cannot hide itself. One helper builds complete pictures in a chosen
 * layout and another builds bare headers; the tests decode these from memory or save them in a
 * temporary folder and read them back. Pixels are 0xRRGGBB values throughout, compared directly
 * with the source image, except that 16-bit files are compared with rounded colours. The failure
 * tests also look at the error text, because the reason tells which check refused the file.
 */
#include "core/bmp_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/file_io.h"
#include "support/temp_dir.h"

namespace qs {
namespace {

// How a hand-made test file is laid out.
struct BmpLayout {
  const char* name;
  std::uint32_t header_size;  // 12, 40, 108 or 124
  int bits;                   // 1, 4, 8 (palette), 16, 24, 32
  // Written as a negative height. The 12-byte header has no signed height, so this must stay false
  // there or the rows would be stored in an order the header does not tell.
  bool top_down;
  bool bitfields;  // 16 bit: 5-6-5 masks (BI_BITFIELDS); otherwise 5-5-5
};

// BMP numbers are little-endian, so the low byte goes first: 0x1234 becomes 34 12. Higher bits are
// dropped.
void Put16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFFu));
  out.push_back(static_cast<char>(value >> 8 & 0xFFu));
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFFu);
  Put16(out, value >> 16);
}

// The shift happens before the mask, as >> binds tighter than &. Shift 16 gives red, 8 green and 0
// blue.
std::uint32_t Channel(std::uint32_t colour, int shift) { return colour >> shift & 0xFFu; }

// The colour a 16-bit pixel reads back as: each field widened by repeating its top bits.
std::uint32_t Widen(std::uint32_t value, int field_bits) {
  // Full intensity must stay full: for 5 bits, 31 gives 248 | 7 = 255, where a plain shift would
  // stop at 248. For 6 bits the shifts are 2 and 4.
  return value << (8 - field_bits) | value >> (2 * field_bits - 8);
}

// Predicts what a colour becomes after a trip through 16 bits. With 5-5-5, 0x123456 keeps the
// fields 2, 6 and 10, which widen to 0x10, 0x31 and 0x52, so 0x103152 is expected.
std::uint32_t Quantised16(std::uint32_t colour, bool bitfields) {
  const int green_bits = bitfields ? 6 : 5;
  return Widen(Channel(colour, 16) >> 3, 5) << 16 | Widen(Channel(colour, 8) >> (8 - green_bits), green_bits) << 8 |
         Widen(Channel(colour, 0) >> 3, 5);
}

// Writes `image` the way the layout says, byte by byte as the format defines it.
std::string MakeBmp(const BmpLayout& layout, const Image& image, const std::vector<std::uint32_t>& palette = {}) {
  const bool paletted = layout.bits <= 8;
  const bool core = layout.header_size == 12;
  const bool masks_after_header = layout.bitfields && layout.header_size == 40;
  // The 12-byte header goes with three-byte palette entries, the later ones with four.
  const std::uint32_t palette_bytes = static_cast<std::uint32_t>(palette.size()) * (core ? 3u : 4u);
  const std::uint32_t offset = 14 + layout.header_size + (masks_after_header ? 12u : 0u) + palette_bytes;
  // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 120 bits, which round up
  // to 128, or 16 bytes.
  const std::size_t row_bytes = (static_cast<std::size_t>(image.width * layout.bits) + 31) / 32 * 4;

  std::string pixels;
  for (int row = 0; row < image.height; ++row) {
    // Bottom-up files store the last image row first, so the source row is mirrored here while the
    // output is only ever appended to.
    const int y = layout.top_down ? row : image.height - 1 - row;
    std::string line;
    std::uint32_t bit_buffer = 0;
    int bit_count = 0;
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t colour = image.At(x, y);
      if (paletted) {
        // The palette must hold every colour of the image. A missing one would yield the index one
        // past the end and spoil the packed bits.
        const auto at = std::find(palette.begin(), palette.end(), colour);
        bit_buffer = bit_buffer << layout.bits | static_cast<std::uint32_t>(at - palette.begin());
        bit_count += layout.bits;
        // Depths of 1, 4 and 8 divide a byte evenly, so the count hits 8 exactly. The leftmost
        // pixel ends in the high bits: 4-bit indices 3 and 10 make 0x3A.
        if (bit_count == 8) {
          line.push_back(static_cast<char>(bit_buffer));
          bit_buffer = 0;
          bit_count = 0;
        }
      } else if (layout.bits == 16) {
        const std::uint32_t r = Channel(colour, 16) >> 3;
        const std::uint32_t b = Channel(colour, 0) >> 3;
        Put16(line, layout.bitfields ? (r << 11 | (Channel(colour, 8) >> 2) << 5 | b)
                                     : (r << 10 | (Channel(colour, 8) >> 3) << 5 | b));
      } else {
        line.push_back(static_cast<char>(Channel(colour, 0)));
        line.push_back(static_cast<char>(Channel(colour, 8)));
        line.push_back(static_cast<char>(Channel(colour, 16)));
        // The fourth byte is deliberately not zero: a reader that let it into the pixel value
        // would fail the comparison.
        if (layout.bits == 32) line.push_back('\x7F');
      }
    }
    // A row that ends inside a byte is pushed up to the high bits. Five 1-bit pixels leave five
    // bits, shifted left by 3.
    if (bit_count > 0) line.push_back(static_cast<char>(bit_buffer << (8 - bit_count)));
    line.resize(row_bytes, '\0');
    pixels += line;
  }

  std::string out = "BM";
  Put32(out, offset + static_cast<std::uint32_t>(pixels.size()));
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, layout.header_size);
  if (core) {
    Put16(out, static_cast<std::uint32_t>(image.width));
    Put16(out, static_cast<std::uint32_t>(image.height));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(layout.bits));
  } else {
    Put32(out, static_cast<std::uint32_t>(image.width));
    // The cast stores a negative height in two's complement, so -3 is written as 0xFFFFFFFD.
    Put32(out, static_cast<std::uint32_t>(layout.top_down ? -image.height : image.height));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(layout.bits));
    Put32(out, layout.bitfields ? 3u : 0u);
    Put32(out, static_cast<std::uint32_t>(pixels.size()));
    Put32(out, 2835);
    Put32(out, 2835);
    // The count of palette entries lets an 8-bit file carry 12 colours instead of 256. The 12-byte
    // header has no such field; there only the pixel offset shows where the palette ends.
    Put32(out, static_cast<std::uint32_t>(palette.size()));
    Put32(out, 0);
    std::vector<std::uint32_t> masks = {0xF800, 0x07E0, 0x001F, 0};
    if (!layout.bitfields) masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
    // After a 40-byte header only the red, green and blue masks follow; the larger headers contain
    // a fourth one for alpha.
    if (masks_after_header) masks.pop_back();
    if (layout.header_size >= 108 || masks_after_header) {
      for (const std::uint32_t mask : masks) Put32(out, mask);
    }
    if (layout.header_size >= 108) {
      Put32(out, 0x73524742);     // 'sRGB'
      // These bytes complete the header: 40 + 16 for the masks + 4 for the colour space + 48 =
      // 108. The 16 bytes added below bring it to 124.
      out.append(36 + 12, '\0');  // end points and gamma, unused for sRGB
    }
    if (layout.header_size == 124) {
      Put32(out, 4);  // rendering intent
      out.append(12, '\0');
    }
  }
  for (const std::uint32_t colour : palette) {
    out.push_back(static_cast<char>(Channel(colour, 0)));
    out.push_back(static_cast<char>(Channel(colour, 8)));
    out.push_back(static_cast<char>(Channel(colour, 16)));
    if (!core) out.push_back('\0');
  }
  // Checks the builder itself: if the header and palette did not end where the offset field says,
  // a decoding failure would be the test's own doing.
  EXPECT_EQ(out.size(), offset);
  return out + pixels;
}

// 5x3: odd width so that every row needs padding, and no two rows alike so a flip shows.
Image SampleImage(const std::vector<std::uint32_t>& colours) {
  Image image(5, 3);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // With eleven colours, the rows start at entries 0, 3 and 6 and step by 7 from there,
      // wrapping round.
      image.At(x, y) = colours[static_cast<std::size_t>(x * 7 + y * 3) % colours.size()];
    }
  }
  return image;
}

TEST(BmpFile, ReadsEveryPixelFormatAndHeaderVersion) {
  const std::vector<std::uint32_t> colours = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFEDCBA, 0x000000,
                                              0xFFFFFF, 0x808080, 0x0A0B0C, 0xC0FFEE, 0x7F007F};
  const std::vector<BmpLayout> layouts = {
      {"24 bit, info header", 40, 24, false, false},
      {"24 bit, top-down", 40, 24, true, false},
      {"24 bit, core header", 12, 24, false, false},
      {"24 bit, V4 header", 108, 24, false, false},
      {"24 bit, V5 header, top-down", 124, 24, true, false},
      {"32 bit", 40, 32, false, false},
      {"32 bit, V5 header", 124, 32, true, false},
      {"16 bit 5-5-5", 40, 16, false, false},
      {"16 bit 5-6-5 bit fields", 40, 16, true, false},
      {"16 bit 5-6-5, V4 header, top-down", 108, 16, true, true},
      {"8 bit palette", 40, 8, false, false},
      {"8 bit palette, top-down", 40, 8, true, false},
      {"8 bit palette, core header", 12, 8, false, false},
      {"8 bit palette, V5 header", 124, 8, false, false},
      {"4 bit palette", 40, 4, false, false},
      {"4 bit palette, top-down", 40, 4, true, false},
      {"1 bit palette", 40, 1, false, false},
  };
  for (const BmpLayout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    std::vector<std::uint32_t> used = colours;
    // One bit can select only two palette entries, so this depth gets its own pair of colours.
    if (layout.bits == 1) used = {0x102030, 0xF0E0D0};
    const Image image = SampleImage(used);
    std::vector<std::uint32_t> palette;
    if (layout.bits <= 8) {
      palette = used;
      palette.push_back(0x999999);  // an entry no pixel uses
    }
    // The extra entry would be a third, more than one bit can address, so it is taken out again.
    if (layout.bits == 1) palette.pop_back();
    std::string error;
    const std::optional<Image> read = DecodeBmp(MakeBmp(layout, image, palette), &error);
    // Must be fatal, as the next lines dereference the result. The trace names the layout that
    // stopped the test.
    ASSERT_TRUE(read.has_value()) << error;
    ASSERT_EQ(read->width, image.width);
    ASSERT_EQ(read->height, image.height);
    Image expected = image;
    if (layout.bits == 16) {
      for (std::uint32_t& pixel : expected.pixels) pixel = Quantised16(pixel, layout.bitfields);
    }
    EXPECT_EQ(read->pixels, expected.pixels);
  }
}

TEST(BmpFile, DamagedOrUnsupportedFilesFailWithAReason) {
  const BmpLayout plain = {"", 40, 24, false, false};
  const std::string good = MakeBmp(plain, SampleImage({0x112233, 0x445566}));
  std::string rle = MakeBmp({"", 40, 8, false, false}, SampleImage({0x112233, 0x445566}), {0x112233, 0x445566});
  // The compression field starts at byte 30, 14 of file header plus 16 into the info header. Being
  // little-endian, its low byte alone sets the value.
  rle[30] = 1;  // BI_RLE8
  std::string two_bits = good;
  two_bits[28] = 2;
  std::string huge = good;  // claims 60000 x 60000 pixels in a tiny file
  // 0xEA60 is 60000, stored low byte first for width and then height. The length 8 is passed
  // because the literal contains zero bytes, which would otherwise end it.
  huge.replace(18, 8, std::string("\x60\xEA\0\0\x60\xEA\0\0", 8));
  std::string zero_width = good;
  zero_width.replace(18, 4, std::string(4, '\0'));
  std::string odd_header = good;
  odd_header[14] = 41;

  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"empty", ""},
      {"text", "hello, this is not a picture at all"},
      {"PNG", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) + std::string(40, '\0')},
      {"header only", good.substr(0, 20)},
      {"last byte missing", good.substr(0, good.size() - 1)},
      {"half the pixels", good.substr(0, 54 + (good.size() - 54) / 2)},
      {"RLE", rle},
      {"2 bits per pixel", two_bits},
      {"huge size", huge},
      {"zero width", zero_width},
      {"unknown header size", odd_header},
  };
  // The unchanged file must decode, or the cases derived from it would prove nothing about their
  // one change.
  ASSERT_TRUE(DecodeBmp(good).has_value());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(DecodeBmp(c.bytes, &error).has_value());
    EXPECT_FALSE(error.empty());
  }
}

// The file header and an info header of `header_size` bytes, and nothing else.
std::string HeaderOnly(std::int64_t width, std::int64_t height, int bits, std::uint32_t header_size) {
  std::string out = "BM";
  Put32(out, 14 + header_size);  // file size: the headers only
  Put32(out, 0);
  Put32(out, 14 + header_size);  // pixels would start right after
  Put32(out, header_size);
  if (header_size == 12) {
    // Only 16 bits are kept, so sizes for this header must not exceed 65535.
    Put16(out, static_cast<std::uint32_t>(width));
    Put16(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(bits));
    return out;
  }
  // Conversion to unsigned keeps the low 32 bits, so a height of -16384 is stored as 0xFFFFC000,
  // the form a top-down file uses.
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(bits));
  // Size, width, height, planes and depth took 16 bytes already, so the zeros fill exactly the
  // rest of the header.
  out.append(header_size - 16, '\0');  // no compression, the rest unset
  return out;
}

// The header alone decides: a tiny file that claims a huge picture is refused for its size
// before anything looks for its pixels, and a file that has them is refused the same way
// (a 16 MB 1-bit file of 16384 x 8192 once decoded to gigabytes).
TEST(BmpFile, PicturesLargerThanAnyScreenAreRefusedByTheirHeader) {
  struct Case {
    const char* what;
    std::int64_t width, height;
    int bits;
    std::uint32_t header_size;
    bool too_large;
  };
  // The cases pin two limits from both sides: 16384 for either dimension, and 2^25 = 33554432
  // pixels in total. An 8K screen has 33177600 and just fits.
  const std::vector<Case> cases = {
      {"1-bit 16384 x 8192", 16384, 8192, 1, 40, true},
      {"the widest", 16384, 1, 24, 40, false},
      {"one column wider", 16385, 1, 24, 40, true},
      {"the tallest, top-down", 1, -16384, 24, 40, false},
      {"one row taller, top-down", 1, -16385, 24, 40, true},
      {"2^25 pixels", 8192, 4096, 8, 124, false},
      {"2^25 pixels and a row", 8192, 4097, 8, 124, true},
      {"an 8K screen", 7680, 4320, 32, 40, false},
      {"the most negative height", 100, INT32_MIN, 24, 40, true},
      {"the largest width the field holds", INT32_MAX, INT32_MAX, 32, 40, true},
      {"oldest header, 16-bit sizes", 65535, 65535, 24, 12, true},
      {"oldest header, within the limits", 16384, 2048, 24, 12, false},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = HeaderOnly(c.width, c.height, c.bits, c.header_size);
    std::string error;
    const std::optional<BmpSize> size = BmpHeaderSize(bytes, &error);
    if (c.too_large) {
      EXPECT_FALSE(size.has_value());
      EXPECT_NE(error.find("larger than any screen"), std::string::npos) << error;
    } else {
      // The reported height is positive even for top-down files: -16384 comes back as 16384.
      EXPECT_EQ(size, (BmpSize{static_cast<int>(c.width), static_cast<int>(c.height < 0 ? -c.height : c.height)}));
    }
    error.clear();
    EXPECT_FALSE(DecodeBmp(bytes, &error).has_value());
    // An allowed size gets past the size check and then fails for want of pixels, so the two
    // messages show which check came first.
    EXPECT_NE(error.find(c.too_large ? "larger than any screen" : "truncated (pixel data)"), std::string::npos)
        << error;
    ASSERT_TRUE(WriteFileAtomically(dir / "claim.bmp", bytes));
    error.clear();
    EXPECT_FALSE(ReadBmpFile(dir / "claim.bmp", &error).has_value());
    EXPECT_NE(error.find(c.too_large ? "larger than any screen" : "truncated"), std::string::npos) << error;
    EXPECT_EQ(ReadBmpFileSize(dir / "claim.bmp").has_value(), !c.too_large);
  }

  // With all its 16 MB of pixels, the 1-bit 16384 x 8192 picture is refused as fast.
  std::string full = HeaderOnly(16384, 8192, 1, 40);
  // Eight pixels share a byte: 2048 bytes a row times 8192 rows is 16777216.
  full.append(std::size_t{16384} / 8 * 8192, '\0');
  ASSERT_TRUE(WriteFileAtomically(dir / "full.bmp", full));
  std::string error;
  EXPECT_FALSE(ReadBmpFile(dir / "full.bmp", &error).has_value());
  EXPECT_NE(error.find("larger than any screen"), std::string::npos) << error;
}

TEST(BmpFile, ReadsOnlyRegularFilesAndOnlyThePixelsTheyNeed) {
  test::TempDir dir;
  const Image image = SampleImage({0x112233, 0x445566, 0x778899});
  // Whatever follows the pixels (here a second picture's worth of bytes) is never needed.
  std::string bytes = EncodeBmp(image);
  // The header at the front still describes only the first copy, so the second is plain trailing
  // data.
  bytes += bytes;
  ASSERT_TRUE(WriteFileAtomically(dir / "tail.bmp", bytes));
  const std::optional<Image> read = ReadBmpFile(dir / "tail.bmp");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->pixels, image.pixels);
  EXPECT_EQ(ReadBmpFileSize(dir / "tail.bmp"), (BmpSize{image.width, image.height}));

  std::filesystem::create_directories(dir / "folder.bmp");
  ASSERT_EQ(mkfifo((dir / "pipe.bmp").c_str(), 0600), 0);  // opening it to read would wait for a writer
  for (const char* name : {"folder.bmp", "pipe.bmp", "absent.bmp"}) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(ReadBmpFile(dir / name, &error).has_value());
    EXPECT_NE(error.find(name), std::string::npos) << error;
    EXPECT_FALSE(ReadBmpFileSize(dir / name).has_value());
  }
}

TEST(BmpFile, WritesBottomUp24BitFilesThatReadBack) {
  test::TempDir dir;
  Image image(7, 2);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<std::uint32_t>(i * 0x1F2E3Du);
  // From i = 9 on the product needs more than 24 bits. The file has no place for the top byte, so
  // leaving it in would break the comparison.
  for (std::uint32_t& pixel : image.pixels) pixel &= 0xFFFFFFu;

  const std::string bytes = EncodeBmp(image);
  // Two padded rows after 54 bytes of headers make 102.
  ASSERT_GE(bytes.size(), 54u + 2 * 24u);  // 7 * 3 bytes a row, padded to 24
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(bytes[28], 24);
  EXPECT_EQ(bytes[22], 2) << "a positive height: rows bottom-up";
  EXPECT_EQ(DecodeBmp(bytes)->pixels, image.pixels);

  std::string error;
  ASSERT_TRUE(WriteBmpFile(dir / "out.bmp", image, &error)) << error;
  const std::optional<Image> read = ReadBmpFile(dir / "out.bmp", &error);
  ASSERT_TRUE(read.has_value()) << error;
  EXPECT_EQ(read->pixels, image.pixels);

  EXPECT_FALSE(WriteBmpFile(dir / "missing" / "out.bmp", image, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(WriteBmpFile(dir / "empty.bmp", Image(), &error));
  EXPECT_FALSE(ReadBmpFile(dir / "absent.bmp", &error).has_value());
  // The string is reused from the calls above, but those dealt with other file names, so this name
  // can only come from the last read.
  EXPECT_NE(error.find("absent.bmp"), std::string::npos);
}

}  // namespace
}  // namespace qs
