#pragma once

#include <sstream>
#include <string>

namespace qs::test {

// A number as a stream writes it ("0.5", "12", "1e+06"): how the tests state a field they expect.
inline std::string NumberText(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace qs::test
