#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// Splits at every occurrence of `separator`: consecutive separators give empty pieces
// between them, a separator at the very end gives no empty last piece, an empty text
// gives no pieces. UTF-8 never matches an ASCII separator inside a character.
std::vector<std::string> SplitText(std::string_view text, std::string_view separator);

// Piece `number` (counted from 1) of SplitText; a missing piece reads as the empty text.
std::string PieceOf(std::string_view text, std::string_view separator, std::size_t number);

}  // namespace qs
