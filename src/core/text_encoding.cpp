#include "core/text_encoding.h"

#include <errno.h>
#include <iconv.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace qs {

namespace {

constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";    // U+FFFD
constexpr std::string_view kGbReplacement = "\x84\x31\xA4\x37";  // U+FFFD in GB18030

// Each conversion opens its own descriptor: iconv_t keeps shift state, so sharing one
// between threads would need a lock, and opening one is cheap next to file access.
class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
    if (handle_ == reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1))) {
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(handle_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts `input`; `skip` tells how many bytes an invalid sequence at the given
  // position spans, and `replacement` stands in for them.
  template <typename Skip>
  std::string Convert(std::string_view input, Skip skip, std::string_view replacement) {
    return *Run(
        input, [&](std::string_view rest) -> std::optional<std::size_t> { return skip(rest); }, replacement);
  }

  // Converts `input` whole; nullopt when any of it is invalid or cut off.
  std::optional<std::string> ConvertStrict(std::string_view input) {
    return Run(input, [](std::string_view) -> std::optional<std::size_t> { return std::nullopt; }, {});
  }

 private:
  // `skip` answers an invalid sequence with the bytes to step over, or nullopt to give up.
  template <typename Skip>
  std::optional<std::string> Run(std::string_view input, Skip skip, std::string_view replacement) {
    std::string output;
    output.reserve(input.size() * 2 + 16);
    char buffer[4096];
    // iconv takes char** for its input but never writes through it.
    char* in = const_cast<char*>(input.data());
    std::size_t in_left = input.size();
    while (in_left > 0) {
      char* out = buffer;
      std::size_t out_left = sizeof buffer;
      const std::size_t result = iconv(handle_, &in, &in_left, &out, &out_left);
      output.append(buffer, static_cast<std::size_t>(out - buffer));
      if (result != static_cast<std::size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      // EILSEQ (invalid sequence) or EINVAL (sequence cut off at the end of the input).
      const std::optional<std::size_t> skipped = skip(std::string_view(in, in_left));
      if (!skipped) return std::nullopt;
      const std::size_t bad = std::min(in_left, std::max<std::size_t>(1, *skipped));
      output += replacement;
      in += bad;
      in_left -= bad;
    }
    // Flush any shift state (none for these encodings, but harmless).
    char* out = buffer;
    std::size_t out_left = sizeof buffer;
    iconv(handle_, nullptr, nullptr, &out, &out_left);
    output.append(buffer, static_cast<std::size_t>(out - buffer));
    return output;
  }

  iconv_t handle_;
};

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// A broken UTF-8 sequence is its first byte plus the continuation bytes that follow it,
// so one damaged character gives one U+FFFD.
std::size_t BrokenUtf8Length(std::string_view rest) {
  std::size_t length = 1;
  while (length < rest.size() && length < 4 && IsUtf8Continuation(rest[length])) ++length;
  return length;
}

// A GB18030 lead byte with a bad second byte loses only the lead byte, so an ASCII
// character after it survives.
std::size_t BrokenGb18030Length(std::string_view) { return 1; }

}  // namespace

std::string Gb18030ToUtf8(std::string_view gb18030) {
  return Converter("UTF-8", "GB18030").Convert(gb18030, BrokenGb18030Length, kUtf8Replacement);
}

std::string Utf8ToGb18030(std::string_view utf8) {
  return Converter("GB18030", "UTF-8").Convert(utf8, BrokenUtf8Length, kGbReplacement);
}

std::optional<std::string> Utf16ToUtf8(std::string_view utf16, bool big_endian) {
  return Converter("UTF-8", big_endian ? "UTF-16BE" : "UTF-16LE").ConvertStrict(utf16);
}

std::string Utf8ToUtf16(std::string_view utf8, bool big_endian) {
  const char* utf16 = big_endian ? "UTF-16BE" : "UTF-16LE";
  return Converter(utf16, "UTF-8").Convert(utf8, BrokenUtf8Length, big_endian ? "\xFF\xFD" : "\xFD\xFF");
}

std::size_t NextUtf8Character(std::string_view text, std::size_t at) {
  ++at;
  while (at < text.size() && IsUtf8Continuation(text[at])) ++at;
  return at;
}

std::string_view Utf8FirstCharacters(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t taken = 0; taken < count && end < text.size(); ++taken) end = NextUtf8Character(text, end);
  return text.substr(0, end);
}

}  // namespace qs
