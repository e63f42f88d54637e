/*
 * Runs one colour-check line: probes the point, compares the result with the wanted outcome, then
 * jumps, runs a sub-script or lets the script go on. Only a jump returns a target line; the other
 * paths return an empty branch.
 */
#include "watch/colour_check_step.h"

#include <variant>

#include "core/control_names.h"
#include "core/number_text.h"
#include "runner/sub_script.h"
#include "watch/point_colour.h"

namespace qs {

StepOutcome ColourCheckStep(RunSession& session, const ScriptStep& step) {
  RunnerEnvironment& env = session.env;
  const auto* check = std::get_if<ColourCheckOperand>(&step.parsed);
  // The editors always write five fields and a point with ","; anything less is not guessed at.
  if (check == nullptr) {
    env.log.LogLine("颜色判断格式错误:" + step.operand);
    return StepOutcome::Branch(std::nullopt);
  }
  const double similarity = ReadLeadingNumber(env.controls.Text(control::编辑框_找色相似度));
  const PointColour& point = check->point;
  bool matched = false;
  if (auto plugin = env.automation.Get()) {
    const ProbeResult found = MatchPointColour(*plugin, point.x, point.y, point.colour, similarity);
    matched = ProbeMatchesPoint(found, point.x, point.y);  // a neighbouring pixel is no match
  }
  // Must come before the outcome is judged: a probe cut short can leave matched false, which would
  // set off the action of a "不满足" line.
  if (session.Interrupted()) return StepOutcome::Branch(std::nullopt);
  const std::string& argument = check->argument;

  // The action runs when both flags agree: "满足" with a match, or another outcome without one.
  if (check->when_matched != matched) {
    env.log.LogLine(matched ? "脚本颜色判断，符合条件脚本继续向下执行" : "脚本颜色判断，不符合条件脚本继续向下执行");
    return StepOutcome::Branch(std::nullopt);
  }
  if (check->jump) {
    env.log.LogLine((matched ? "脚本颜色判断，符合条件脚本跳到" : "脚本颜色判断，不符合条件脚本跳到") + argument);
    return StepOutcome::Branch(check->target_line);
  }
  env.log.LogLine((matched ? "脚本颜色判断，执行子脚本_" : "脚本颜色判断，不符合条件执行子脚本_") + argument);
  // One pass only, as a count of 0 means running without end.
  RunSubScript(session, argument, 1);
  return StepOutcome::Branch(std::nullopt);
}

}  // namespace qs
