/*
 * Binds two kinds of script line to the step functions that carry them out.
 */
#include "watch/watch_steps.h"

#include "watch/colour_check_step.h"
#include "watch/find_picture_step.h"

namespace qs {

void RegisterWatchSteps(StepTable& table) {
  table.Register(LineKind::ColourCheck, ColourCheckStep);
  table.Register(LineKind::FindPicture, FindPictureStep);
}

}  // namespace qs
