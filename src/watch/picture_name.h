#pragma once

#include <string_view>

namespace qs {

// A picture is saved under a name inside the pictures folder, never a path: not empty, not "."
// or "..", without "/" or "\" and without control characters.
bool IsPictureName(std::string_view name);

}  // namespace qs
