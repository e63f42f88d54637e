/*
 * Turns a temporary folder left without a path into an exception.
 */
#include "support/temp_dir.h"

#include <stdexcept>

namespace qs::test {

TempDir::TempDir() {
  if (Path().empty()) throw std::runtime_error("cannot create a temporary folder");
}

}  // namespace qs::test
