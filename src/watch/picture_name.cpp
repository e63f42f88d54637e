/*
 * Decides from the bytes of a name alone whether it can serve as a picture's file name.
 */
#include "watch/picture_name.h"

#include <algorithm>

namespace qs {

bool IsPictureName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    // Where char is signed, UTF-8 bytes would be negative and pass for control characters.
    const auto byte = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
  });
}

}  // namespace qs
