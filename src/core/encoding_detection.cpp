/*
 * Decides from raw bytes which encoding a text is stored in. DetectTextEncoding looks for a
 * byte-order mark, then refuses NUL bytes, then weighs the three scanners against each other,
 * since the same bytes can fit both UTF-8 and GB18030. The scanners step over one whole character
 * at a time and check byte ranges only, not whether a character is assigned.
 */
#include "core/encoding_detection.h"

#include <cstddef>

#include "core/text_encoding.h"

namespace qs {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

bool Between(unsigned char c, unsigned char low, unsigned char high) { return c >= low && c <= high; }

unsigned char At(std::string_view text, std::size_t i) { return static_cast<unsigned char>(text[i]); }

}  // namespace

bool ValidUtf8(std::string_view text, bool* non_ascii) {
  if (non_ascii != nullptr) *non_ascii = false;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = At(text, i);
    if (c < 0x80) {
      ++i;
      continue;
    }
    if (non_ascii != nullptr) *non_ascii = true;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    // Leads 0xC0 and 0xC1 are left out because they could only encode ASCII in an overlong form.
    if (Between(c, 0xC2, 0xDF)) {
      length = 2;
    } else if (Between(c, 0xE0, 0xEF)) {
      length = 3;
      // The narrower second-byte ranges shut out overlong forms after 0xE0 and 0xF0, surrogates
      // after 0xED, and values above U+10FFFF after 0xF4.
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (Between(c, 0xF0, 0xF4)) {
      length = 4;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    // Must precede the reads below: a character cut off at the end fails here instead of being
    // read past the view.
    if (i + length > text.size()) return false;
    if (!Between(At(text, i + 1), low, high)) return false;
    for (std::size_t k = 2; k < length; ++k) {
      if (!Between(At(text, i + k), 0x80, 0xBF)) return false;
    }
    i += length;
  }
  return true;
}

bool PlausibleGb2312(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = At(text, i);
    if (c < 0x80) {
      ++i;
      continue;
    }
    if (i + 1 >= text.size() || !Between(c, 0xA1, 0xF7) || !Between(At(text, i + 1), 0xA1, 0xFE)) return false;
    i += 2;
  }
  return true;
}

bool ValidGb18030(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = At(text, i);
    if (c < 0x80) {
      ++i;
      continue;
    }
    if (!Between(c, 0x81, 0xFE) || i + 1 >= text.size()) return false;
    const unsigned char second = At(text, i + 1);
    // The second byte settles the length: digits 0x30-0x39 lie outside the two-byte range, so the
    // two forms cannot be confused.
    if (Between(second, 0x40, 0x7E) || Between(second, 0x80, 0xFE)) {
      i += 2;
    } else if (Between(second, 0x30, 0x39) && i + 3 < text.size() && Between(At(text, i + 2), 0x81, 0xFE) &&
               Between(At(text, i + 3), 0x30, 0x39)) {
      i += 4;
    } else {
      return false;
    }
  }
  return true;
}

std::optional<TextEncoding> DetectTextEncoding(std::string_view bytes) {
  const auto utf16 = [&](std::string_view mark, bool big_endian) -> std::optional<TextEncoding> {
    // The conversion serves only as a validity check. A marked text that fails it is not tried as
    // another encoding.
    if (!Utf16ToUtf8(bytes.substr(mark.size()), big_endian)) return std::nullopt;
    return big_endian ? TextEncoding::Utf16BeWithBom : TextEncoding::Utf16LeWithBom;
  };
  // The mark is taken at its word: a damaged character further on stays as it was stored.
  if (bytes.starts_with(kUtf8Mark)) return TextEncoding::Utf8WithBom;
  if (bytes.starts_with(kUtf16LeMark)) return utf16(kUtf16LeMark, false);
  if (bytes.starts_with(kUtf16BeMark)) return utf16(kUtf16BeMark, true);
  // The scanners below would accept a NUL as plain ASCII.
  if (bytes.find('\0') != std::string_view::npos) return std::nullopt;
  bool non_ascii = false;
  // Bytes that fit both go to GB18030: C4 A3 is valid UTF-8 but also a GB2312 pair. E4 BD A0
  // leaves A0 without a partner, so it is UTF-8. Pure ASCII and empty input fall through to
  // GB18030.
  if (ValidUtf8(bytes, &non_ascii) && non_ascii && !PlausibleGb2312(bytes)) return TextEncoding::Utf8;
  if (ValidGb18030(bytes)) return TextEncoding::Gb18030;
  return std::nullopt;
}

}  // namespace qs
