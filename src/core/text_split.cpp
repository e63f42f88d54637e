/*
 * Cuts text at a separator, as a whole list or as one numbered piece; the single piece is taken
 * from the full split.
 */
#include "core/text_split.h"

namespace qs {

std::vector<std::string> SplitText(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  // Without this, find would match at `start` forever and the loop never advance.
  if (separator.empty()) {
    pieces.emplace_back(text);
    return pieces;
  }
  std::size_t start = 0;
  // "a||b|" split at "|" gives "a", "" and "b".
  while (start < text.size()) {
    const std::size_t found = text.find(separator, start);
    if (found == std::string_view::npos) {
      pieces.emplace_back(text.substr(start));
      return pieces;
    }
    pieces.emplace_back(text.substr(start, found - start));
    start = found + separator.size();
  }
  // The text ended with a separator: no empty piece after it.
  return pieces;
}

std::string PieceOf(std::string_view text, std::string_view separator, std::size_t number) {
  if (number == 0) return {};
  std::vector<std::string> pieces = SplitText(text, separator);
  if (number > pieces.size()) return {};
  return std::move(pieces[number - 1]);
}

}  // namespace qs
