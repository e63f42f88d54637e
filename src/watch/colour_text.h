#pragma once

#include <string_view>

namespace qs {

// Reads hexadecimal digits without checking them: each character multiplies by 16 and adds its
// place in "0123456789ABCDEF" (lower case counts as upper case); a character outside that set
// adds -2. Kept this way because stored colour values were built by it.
long long HexTextToNumber(std::string_view text);

// The colour of an "RRGGBB" text as red + green * 256 + blue * 65536, the value picture boxes
// are painted with.
long long ColourValue(std::string_view colour_text);

}  // namespace qs
