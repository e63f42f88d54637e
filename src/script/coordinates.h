#pragma once

#include <string_view>

namespace qs {

// Coordinates taken from scripts are clamped to what an X11 request can carry (16-bit signed
// values), so that a typo such as "移动:99999999999,0" moves to the edge instead of wrapping
// around, and arithmetic on them (an offset, the 3 x 3 probe around a point) never overflows.
inline constexpr int kMinCoordinate = -32768;
inline constexpr int kMaxCoordinate = 32767;

int ClampCoordinate(long long value);

// The leading decimal number of `text`, truncated toward zero and clamped to the coordinate range.
int ReadCoordinate(std::string_view text);

// `base` + `offset` without overflow, clamped to the coordinate range.
int OffsetCoordinate(int base, int offset);

}  // namespace qs
