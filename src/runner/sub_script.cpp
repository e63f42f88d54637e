#include "runner/sub_script.h"

#include "runner/run_script.h"
#include "script/script_file.h"

namespace qs {

bool LoadSubScript(RunnerEnvironment& env, RunMode mode, const std::string& file_name) {
  if (file_name.empty()) return true;
  auto rows = ReadScriptFile(env.ScriptFolder() / file_name, ScriptOpenMode::ReadOnly);
  if (!rows) return false;
  env.log.LogLine("执行脚本:" + file_name);
  env.SetStatus("执行脚本:" + file_name);
  env.lists.ForMode(mode).SetRows(std::move(*rows));  // no row selected afterwards
  return true;
}

void RegisterSubScriptStep(StepTable& table) {
  table.Register(LineKind::SubScript, [](RunSession& session, const ScriptStep& step) {
    const auto& operand = std::get<SubScriptOperand>(step.parsed);
    // A file that cannot be opened runs the sub-script loaded before, from its selected row.
    LoadSubScript(session.env, RunMode::Sub, operand.file);
    RunScript(session, RunMode::Sub, operand.passes, 0);
    return StepOutcome::Advance();
  });
}

}  // namespace qs
