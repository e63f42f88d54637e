/*
 * Copies the text in one pass, looking one byte ahead at each CR to tell a pair from a lone one.
 */
#include "core/line_breaks.h"

namespace qs {

std::string FlattenLineBreaks(std::string_view text) {
  std::string flat;
  flat.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') {
        flat += ' ';
        // Skips the LF, which would otherwise add a second blank.
        ++i;
      }
    } else if (c == '\n') {
      flat += ' ';
    } else {
      flat += c;
    }
  }
  return flat;
}

}  // namespace qs
