#include "core/control_names.h"

#include <stdexcept>

namespace qs::control {

namespace {

// ConditionControl indexes the pieces by the part, so they must follow its order.
constexpr bool PiecesFollowThePartOrder() {
  int index = 0;
  for (const ConditionPartName& piece : kConditionPartNames) {
    if (static_cast<int>(piece.part) != index++) return false;
  }
  return true;
}
static_assert(PiecesFollowThePartOrder());

}  // namespace

std::string ConditionControl(MonitorPage monitor, ConditionPart part, int n) {
  if (n < 1 || n > kConditionCount) throw std::out_of_range("no condition " + std::to_string(n));
  const ConditionPartName& piece = kConditionPartNames[static_cast<int>(part)];
  return std::string(piece.kind) + MonitorWord(monitor) + piece.purpose + std::to_string(n);
}

}  // namespace qs::control
