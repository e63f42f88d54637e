/*
 * Builds and prints the input records that tests compare with what the simulated desktop logged.
 * Input fills in the kind, window, call name and point; the other builders start from it, some
 * adding a button, key code or text. A field that no builder sets keeps the value SimInput itself
 * gives it.
 */
#pragma once

#include <ostream>
#include <string>

#include "automation/sim/simulated_desktop.h"

namespace qs {

// Readable failure messages for recorded inputs.
inline void PrintTo(const SimInput& input, std::ostream* out) {
  // Indexed by the numeric value of the kind, so the names must stand in the order of
  // SimInputKind, and a new kind needs its name here.
  static const char* const kKinds[] = {"PointerMove", "ButtonDown", "ButtonUp", "KeyDown", "KeyUp", "Text", "Activate"};
  *out << "{" << kKinds[static_cast<int>(input.kind)] << " at " << input.x << "," << input.y
       << " button=" << input.button << " code=" << input.code << " text=\"" << input.text << "\" window=0x" << std::hex
       << input.window << std::dec << " via=" << input.via << "}";
}

namespace test {

inline SimInput Input(SimInputKind kind, WindowHandle window, const std::string& via, int x = 0, int y = 0) {
  SimInput input;
  input.kind = kind;
  input.window = window;
  input.via = via;
  input.x = x;
  input.y = y;
  return input;
}

inline SimInput Move(WindowHandle window, int x, int y) {
  return Input(SimInputKind::PointerMove, window, "MoveTo", x, y);
}

inline SimInput Button(SimInputKind kind, int button, WindowHandle window, int x, int y, const std::string& via) {
  SimInput input = Input(kind, window, via, x, y);
  input.button = button;
  return input;
}

inline SimInput Key(SimInputKind kind, int code, WindowHandle window, const std::string& via) {
  SimInput input = Input(kind, window, via);
  input.code = code;
  return input;
}

inline SimInput Text(WindowHandle window, const std::string& text, const std::string& via) {
  SimInput input = Input(SimInputKind::Text, window, via);
  input.text = text;
  return input;
}

}  // namespace test
}  // namespace qs
