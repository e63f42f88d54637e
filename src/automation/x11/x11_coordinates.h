#pragma once

#include <algorithm>
#include <cstdint>

namespace qs::x11 {

// The X protocol carries coordinates as 16-bit signed numbers, so a wider one wraps round (a
// click at 65546 landed at 10). Every coordinate the backend sends passes through here, and
// sums of a point and an origin are made in 64 bits first, so that they cannot overflow either:
// a point beyond the range goes to its edge.
inline int ProtocolCoordinate(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, INT16_MIN, INT16_MAX));
}

}  // namespace qs::x11
