#pragma once

#include <string>
#include <string_view>

namespace qs {

// The text a one-line edit box holds for `text`: CR LF and a lone LF each become one blank,
// a lone CR is dropped. Every other character stays as it is.
std::string FlattenLineBreaks(std::string_view text);

}  // namespace qs
