/*
 * Copies the state of each condition's tick box onto the rest of its row, page by page and number
 * by number. It keeps nothing between calls and works only from the model, so one call after a
 * change brings the rows up to date and a repeated call does no harm.
 */
#include "watch/condition_rows.h"

#include <cstdint>

#include "core/control_names.h"

namespace qs {
namespace {

constexpr std::uint32_t kBlack = 0x000000;
// The three channels are equal, so the order of red and blue does not matter: 128 + 128 * 256 +
// 128 * 65536 = 8421504.
constexpr std::uint32_t kGrey = 0x808080;  // 8421504

using control::ConditionPart;

// What the tick box enables; the two labels are greyed instead, and the box stays usable.
constexpr ConditionPart kRowControls[] = {
    ConditionPart::kTrigger,    ConditionPart::kOutcome,   ConditionPart::kMouseTick,    ConditionPart::kMouseAction,
    ConditionPart::kKeyTick,    ConditionPart::kKeyAction, ConditionPart::kScriptTick,   ConditionPart::kScriptName,
    ConditionPart::kLoopAmount, ConditionPart::kLoopUnit,  ConditionPart::kScriptBrowse,
};

}  // namespace

void RefreshConditionRows(ControlModel& controls) {
  for (const control::MonitorPage monitor : control::kMonitorPages) {
    for (int n = 1; n <= control::kConditionCount; ++n) {
      const bool ticked = controls.Checked(control::ConditionControl(monitor, ConditionPart::kTick, n));
      for (const ConditionPart part : kRowControls) {
        controls.SetEnabled(control::ConditionControl(monitor, part, n), ticked);
      }
      for (const ConditionPart label : {ConditionPart::kActLabel, ConditionPart::kLoopLabel}) {
        controls.SetColour(control::ConditionControl(monitor, label, n), ticked ? kBlack : kGrey);
      }
    }
  }
}

}  // namespace qs
