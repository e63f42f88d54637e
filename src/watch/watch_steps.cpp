#include "watch/watch_steps.h"

#include "watch/colour_check_step.h"
#include "watch/find_picture_step.h"

namespace qs {

void RegisterWatchSteps(StepTable& table) {
  table.Register(LineKind::ColourCheck,
                 [](RunSession& session, const ScriptStep& step) { return ColourCheckStep(session, step.operand); });
  table.Register(LineKind::FindPicture,
                 [](RunSession& session, const ScriptStep& step) { return FindPictureStep(session, step.operand); });
}

}  // namespace qs
