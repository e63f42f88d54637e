#include "runner/run_script.h"

#include <chrono>
#include <mutex>

#include "core/control_names.h"
#include "core/interruption.h"

namespace qs {
namespace {

// How long a run stalled on a line of no known kind waits before it reads the line again: the
// stall goes on until the run time ends or the run is stopped, and an edit of the line takes
// effect, without keeping a core busy.
constexpr std::chrono::milliseconds kStallPause{50};

// Where the run goes after a step, before the end-of-list test.
int NextRow(RunnerEnvironment& env, const StepOutcome& outcome, LineKind kind, int current_row,
            const ScriptList& list) {
  if (kind == LineKind::Unknown) return current_row;  // a line of no known kind never advances
  if (!outcome.branching) return current_row + 1;
  // No jump continues after the row selected now: the user may have picked another row meanwhile.
  if (!outcome.jump) return list.SelectedRow() + 1;
  // Lines 1 to the row count exist, and the line after the last ends the pass. Any other target
  // (it may be anything an int holds) names no line: the pass ends there too, and the log says so.
  const int rows = list.RowCount();
  const long long target = *outcome.jump;
  if (target >= 1 && target <= static_cast<long long>(rows) + 1) return static_cast<int>(target - 1);
  env.log.LogLine("跳转的行不存在:" + std::to_string(target));
  return rows;
}

}  // namespace

void RunScript(RunSession& session, RunMode mode, int pass_count, double run_seconds) {
  RunnerEnvironment& env = session.env;
  // Searches deep inside a step poll this, so a stop (or a cleared run flag) cuts them short.
  const InterruptionScope interruption(session.stop, &env.run_flag);
  ScriptList& list = env.lists.ForMode(mode);
  if (auto message = RunStartMessage(mode)) env.log.LogLine(*message);
  const bool single_step = IsSingleStepMode(mode);
  {
    // A stop that came before this point has written its own texts: "running" must not cover
    // them while nothing runs.
    std::lock_guard gate(env.end_texts_mutex);
    if (session.StopRequested()) return;
    env.SetStatus("  脚本运行中...");
  }

  int row = list.SelectedRow();
  if (row < 0) row = 0;
  long long pass = 1;  // an endless run of empty passes counts on without overflow
  env.run_flag.Store(1);
  const auto start = std::chrono::steady_clock::now();

  do {
    if (session.StopRequested()) return;
    if (run_seconds > 0) {
      // The time limit is tested only before a line starts, so a long step finishes first.
      const double elapsed_ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      if (elapsed_ms >= run_seconds * 1000.0 - 0.0000001) break;
    }
    list.Select(row);
    // The line is read afresh every time, so edits made during a run take effect.
    const ScriptStep step = ParseScriptLine(list.LineText(row));
    const StepOutcome outcome = env.steps.Execute(session, step);
    if (session.StopRequested()) return;

    row = NextRow(env, outcome, step.kind, row, list);
    // A row past the end (the list shrank under the run, or a jump beyond the last line)
    // ends the pass like the end of the list does, instead of reading empty rows for ever.
    if (row >= list.RowCount()) {
      ++pass;
      row = 0;
    }
    if (pass_count > 0 && pass > pass_count) break;
    list.ScrollTo(row);
    if (single_step) {
      list.Select(row);
      break;
    }
    if (step.kind == LineKind::Unknown) session.Wait(kStallPause);
  } while (env.run_flag.Load() == 1);

  {
    // A stop clears the run flag only after asking the run to stop, so a run that left the loop
    // because the flag was cleared finds itself stopped here and ends quietly.
    std::lock_guard gate(env.end_texts_mutex);
    if (session.StopRequested()) return;
    if (mode == RunMode::Main) {
      env.controls.SetText(control::按钮_脚本开始停止, "执行脚本(" + env.ScriptHotkeyText() + ")");
    }
    env.SetStatus("  脚本结束");
  }
  env.log.LogLine("执行脚本完成");
}

void RunTopLevel(RunSession& session, RunMode mode, int pass_count, double run_seconds) {
  RunScript(session, mode, pass_count, run_seconds);
  if (session.StopRequested() || session.env.run_flag.Load() == 0) {
    if (auto plugin = session.env.automation.Get()) session.held.ReleaseAll(*plugin);
  }
}

}  // namespace qs
