/*
 * Works in long long until the clamp, so adding two ints cannot overflow before narrowing: 32760 +
 * 10 gives 32767.
 */
#include "script/coordinates.h"

#include <algorithm>

#include "core/number_text.h"

namespace qs {

int ClampCoordinate(long long value) {
  return static_cast<int>(std::clamp<long long>(value, kMinCoordinate, kMaxCoordinate));
}

int ReadCoordinate(std::string_view text) { return ClampCoordinate(ReadTruncatedInt(text)); }

int OffsetCoordinate(int base, int offset) {
  return ClampCoordinate(static_cast<long long>(base) + static_cast<long long>(offset));
}

}  // namespace qs
