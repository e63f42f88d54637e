#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qs {

// Script files and config.ini are stored in GB18030 (a superset of GBK, so files
// written by earlier versions read and write back unchanged); memory holds UTF-8.
// Bytes that are not valid in the source encoding become U+FFFD rather than
// ending the conversion, so a damaged file still loads as far as it can.
std::string Gb18030ToUtf8(std::string_view gb18030);
std::string Utf8ToGb18030(std::string_view utf8);

// UTF-16 without its byte-order mark, in the byte order given. Reading is strict: nullopt for
// an odd length or an unpaired surrogate. Writing turns broken UTF-8 into U+FFFD.
std::optional<std::string> Utf16ToUtf8(std::string_view utf16, bool big_endian);
std::string Utf8ToUtf16(std::string_view utf8, bool big_endian);

// Where the character after the one that starts at byte `at` of a UTF-8 text starts.
std::size_t NextUtf8Character(std::string_view text, std::size_t at);
// The first `count` characters of a UTF-8 text; a character is never split.
std::string_view Utf8FirstCharacters(std::string_view text, std::size_t count);

}  // namespace qs
