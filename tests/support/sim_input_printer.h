/*
 * Lets GoogleTest print a recorded input field by field when an expectation fails, through a
 * PrintTo overload it finds by argument-dependent lookup.
 */
#pragma once

#include <ostream>

#include "automation/sim/simulated_desktop.h"

namespace qs {

// Readable test failures for recorded inputs.
inline void PrintTo(const SimInput& input, std::ostream* os) {
  // Indexed by the enum value, so the names must keep the enumerators' order.
  static const char* const kinds[] = {"PointerMove", "ButtonDown", "ButtonUp", "KeyDown", "KeyUp", "Text", "Activate"};
  *os << "{" << kinds[static_cast<int>(input.kind)] << " x=" << input.x << " y=" << input.y
      << " button=" << input.button << " code=" << input.code << " text=\"" << input.text
      << "\" window=" << input.window << " via=" << input.via << "}";
}

}  // namespace qs
