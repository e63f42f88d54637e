#include "runner/sub_script.h"

#include "runner/run_script.h"
#include "script/file_name.h"
#include "script/script_file.h"

namespace qs {

bool LoadSubScript(RunnerEnvironment& env, RunMode mode, const std::string& file_name) {
  if (file_name.empty()) return true;
  if (!IsPlainFileName(file_name)) {
    // A path could reach any file the program can read; it fails as a missing file does.
    env.log.LogLine("脚本名不合法:" + file_name);
    return false;
  }
  auto rows = ReadScriptFile(env.ScriptFolder() / file_name, ScriptOpenMode::ReadOnly);
  if (!rows) return false;
  env.log.LogLine("执行脚本:" + file_name);
  env.SetStatus("执行脚本:" + file_name);
  env.lists.ForMode(mode).SetRows(std::move(*rows));  // no row selected afterwards
  return true;
}

void RunSubScript(RunSession& session, const std::string& file, int passes) {
  if (session.sub_script_depth >= kMaxSubScriptDepth) {
    session.env.log.LogLine("子脚本嵌套超过" + std::to_string(kMaxSubScriptDepth) + "层，不再执行:" + file);
    return;
  }
  // A file that cannot be opened runs the sub-script loaded before, from its selected row.
  LoadSubScript(session.env, RunMode::Sub, file);
  ++session.sub_script_depth;
  RunScript(session, RunMode::Sub, passes, 0);
  --session.sub_script_depth;
}

void RegisterSubScriptStep(StepTable& table) {
  table.Register(LineKind::SubScript, [](RunSession& session, const ScriptStep& step) {
    const auto& operand = std::get<SubScriptOperand>(step.parsed);
    RunSubScript(session, operand.file, operand.passes);
    return StepOutcome::Advance();
  });
}

}  // namespace qs
