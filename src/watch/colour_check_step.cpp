#include "watch/colour_check_step.h"

#include "core/number_text.h"
#include "core/text_split.h"
#include "runner/run_script.h"
#include "runner/sub_script.h"
#include "watch/point_colour.h"

namespace qs {

StepOutcome ColourCheckStep(RunSession& session, const std::string& operand) {
  RunnerEnvironment& env = session.env;
  const auto fields = SplitText(operand, "|");
  // The editors always write five fields and a point with ","; anything less is not guessed at.
  if (fields.size() < 5 || fields[0].find(',') == std::string::npos) {
    env.log.LogLine("颜色判断格式错误:" + operand);
    return StepOutcome::Branch(std::nullopt);
  }
  const double similarity = ReadLeadingNumber(env.controls.Text("编辑框_找色相似度"));
  const int x = ReadTruncatedInt(PieceOf(fields[0], ",", 1));
  const int y = ReadTruncatedInt(PieceOf(fields[0], ",", 2));
  bool matched = false;
  if (auto plugin = env.automation.Get()) {
    const ProbeResult found = MatchPointColour(*plugin, x, y, fields[1], similarity);
    matched = found.x == x && found.y == y;  // a neighbouring pixel is no match
  }
  const bool want_match = fields[2] == "满足";
  const bool jump = fields[3] == "跳转到";
  const std::string& argument = fields[4];

  if (want_match != matched) {
    env.log.LogLine(matched ? "脚本颜色判断，符合条件脚本继续向下执行" : "脚本颜色判断，不符合条件脚本继续向下执行");
    return StepOutcome::Branch(std::nullopt);
  }
  if (jump) {
    env.log.LogLine((matched ? "脚本颜色判断，符合条件脚本跳到" : "脚本颜色判断，不符合条件脚本跳到") + argument);
    return StepOutcome::Branch(ReadTruncatedInt(argument));
  }
  env.log.LogLine((matched ? "脚本颜色判断，执行子脚本_" : "脚本颜色判断，不符合条件执行子脚本_") + argument);
  LoadSubScript(env, RunMode::Sub, argument);
  RunScript(session, RunMode::Sub, 1, 0);
  return StepOutcome::Branch(std::nullopt);
}

}  // namespace qs
