#pragma once

#include <string_view>

namespace qs {

// The leading decimal number of a text: leading white space skipped, optional sign,
// digits with an optional decimal point and an optional exponent. Reading stops at
// the first character that cannot continue the number; a text without one reads 0.
double ReadLeadingNumber(std::string_view text);

// ReadLeadingNumber truncated toward zero, clamped to the int range.
int ReadTruncatedInt(std::string_view text);

}  // namespace qs
