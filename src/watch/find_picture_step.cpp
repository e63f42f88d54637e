/*
 * Runs one parsed find-picture line: it searches, shows the found area if the log is open,
 * compares the result with the outcome the line waits for, and then jumps, starts a sub-script or
 * clicks. Only the jump passes on a target line; the other paths return an empty branch.
 */
#include "watch/find_picture_step.h"

#include <chrono>
#include <variant>

#include "automation/automation_calls.h"
#include "runner/input_steps.h"
#include "runner/sub_script.h"
#include "script/coordinates.h"
#include "watch/found_area.h"

namespace qs {

StepOutcome FindPictureStep(RunSession& session, const ScriptStep& step) {
  RunnerEnvironment& env = session.env;
  const auto* line = std::get_if<FindPictureOperand>(&step.parsed);
  if (line == nullptr) {
    env.log.LogLine("寻找图片格式错误:" + step.operand);
    return StepOutcome::Branch(std::nullopt);
  }
  std::optional<FoundPicture> place;
  auto plugin = env.automation.Get();
  // Without an automation object the place stays empty, so the line goes on as "not found" and can
  // still trigger if that is what it waits for.
  if (plugin) {
    plugin->SetPath(env.PictureFolder().string() + "/");
    plugin->MatchPicName("*.bmp");
    place =
        FindPictureCall(*plugin, line->x1, line->y1, line->x2, line->y2, line->pictures, "202020", line->similarity, 0);
  }
  // A search cut short by a stop found nothing worth acting on.
  if (session.Interrupted()) return StepOutcome::Branch(std::nullopt);
  const bool found = place.has_value();
  const int x = found ? place->x : -1;
  const int y = found ? place->y : -1;
  if (env.log.IsOpen()) {
    if (found && plugin) {
      ShowFoundArea(env, *plugin, x, y);
    } else {
      // Clearing on a miss keeps the picture of an earlier search from passing for this one's.
      env.found_picture.Clear();
    }
  }

  // Either outcome can trigger: when_found false with nothing found is a match too, which is why
  // the texts below come in two forms.
  const bool triggered = line->when_found == found;
  if (!triggered || line->kind == PictureAction::None) {
    env.log.LogLine("找图条件不满足,无触发条件!");
    return StepOutcome::Branch(std::nullopt);
  }
  const std::string head = found ? "图片找到，符合条件" : "图片没找到，符合条件";
  if (line->kind == PictureAction::Jump) {
    if (found) env.log.LogLine("返回坐标信息是:" + FoundPictureText(place));
    env.log.LogLine(head + "脚本跳到" + line->argument);
    return StepOutcome::Branch(line->target_line);
  }
  if (line->kind == PictureAction::SubScript) {
    env.log.LogLine(head + "执行子脚本_" + line->argument);
    RunSubScript(session, line->argument, 1);
    return StepOutcome::Branch(std::nullopt);
  }
  env.log.LogLine(head + "执行鼠标操作" + line->argument);
  const PictureMouseAction& mouse = line->mouse;
  MoveOperand target;
  target.x = OffsetCoordinate(x, mouse.dx);
  target.y = OffsetCoordinate(y, mouse.dy);
  target.text = std::to_string(target.x) + "," + std::to_string(target.y);
  MovePointerAction(session, target);
  // The button acts only after the pointer has rested for 200 ms, and not at all when Wait returns
  // false.
  if (session.Wait(std::chrono::milliseconds(200))) MouseButtonAction(session, mouse.button);
  return StepOutcome::Branch(std::nullopt);
}

}  // namespace qs
