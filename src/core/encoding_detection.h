#pragma once

#include <optional>
#include <string_view>

namespace qs {

// Telling how a text file is stored from its bytes alone. Files of earlier versions are GB18030
// (GBK files are GB18030 unchanged); files from Linux editors are UTF-8, some with a byte-order
// mark; Windows editors may write UTF-16 with its mark.

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. `non_ascii`, when
// given, tells whether any byte is above 0x7F.
bool ValidUtf8(std::string_view text, bool* non_ascii = nullptr);

// Every non-ASCII byte starts a pair of the GB2312 range (symbols and the common characters),
// as in the files the program has always written.
bool PlausibleGb2312(std::string_view text);

// Every byte belongs to a whole GB18030 character: ASCII, a lead byte 0x81-0xFE with a second
// byte 0x40-0x7E or 0x80-0xFE, or a four-byte form (lead, digit, lead, digit).
bool ValidGb18030(std::string_view text);

enum class TextEncoding { Gb18030, Utf8, Utf8WithBom, Utf16LeWithBom, Utf16BeWithBom };

// A byte-order mark names its encoding (UTF-16 must then be whole and valid, UTF-8 may hold a
// damaged character, as an editor may leave one); valid UTF-8
// holding non-ASCII text that is not plausible GB2312 is UTF-8; valid GB18030 is GB18030.
// nullopt for anything else: a NUL byte outside UTF-16, or bytes valid in neither encoding.
std::optional<TextEncoding> DetectTextEncoding(std::string_view bytes);

}  // namespace qs
