// Lines per second of the runner for each kind of line that does nothing visible on the
// simulated desktop, run as the command line runs them: the real runner over a bound simulated
// window, the log open with the real clock, every line going through the batched output to
// /dev/null. Beside each kind, from the same run, its peers:
//   StepTableLoop  the same steps, parsed once, called through the step table in a bare loop
//                  with the log closed: what the kind costs without the runner and the log;
//   WriteLogBytes  the bytes the run logs, written to /dev/null at once: the floor of the output.
// The goal is 100,000 lines per second or more for every kind (items_per_second).
//
//   build-rel/runner_benchmark

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "automation/sim/simulated_desktop.h"
#include "core/control_model.h"
#include "core/main_window_controls.h"
#include "runner/batched_output.h"
#include "runner/run_script.h"
#include "runner/runner_environment.h"
#include "watch/watch_steps.h"

namespace qs {
namespace {

constexpr int kLines = 10000;

class NullSound : public SoundPlayer {
 public:
  void Play(const std::vector<std::uint8_t>&) override {}
};

class NoMessages : public MessageBoxPort {
 public:
  void ShowMessage(const std::string&, const std::string&, MessageIcon) override {}
};

// One kind of line: row i (0-based) of its script.
struct Kind {
  const char* name;
  std::string (*line)(int row);
};

const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {"delay0", [](int) { return std::string("延时:0"); }},
      {"move", [](int) { return std::string("移动:10,10"); }},
      {"move_without_comma", [](int) { return std::string("移动:10"); }},
      {"empty_key", [](int) { return std::string("键盘:"); }},
      {"unknown_mouse_name", [](int) { return std::string("鼠标:无此键"); }},
      {"colour_pause", [](int) { return std::string("找色:暂停"); }},
      {"activate", [](int) { return std::string("激活窗口:"); }},
      // The simulated window is black: a check for another colour fails at once and goes on.
      {"colour_check_fails", [](int) { return std::string("颜色判断:10,10|123456|满足|跳转到|1"); }},
      // ... and with "不满足" it jumps, here always to the next line.
      {"colour_check_jumps",
       [](int row) {
         std::string line = "颜色判断:10,10|123456|不满足|跳转到|";
         line += std::to_string(row + 2);
         return line;
       }},
  };
  return kinds;
}

std::vector<std::string> ScriptOf(const Kind& kind) {
  std::vector<std::string> lines;
  for (int row = 0; row < kLines; ++row) lines.push_back(kind.line(row));
  return lines;
}

class Bench {
 public:
  Bench() : data_(MakeDataFolder()), env_(controls_, *desktop_, sound_, messages_, data_) {
    const WindowHandle window = desktop_->AddWindow("模拟窗口", {100, 100, 800, 600});
    auto plugin = desktop_->CreateAutomation();
    plugin->BindWindow(window, "normal", "normal", "normal", 0);
    env_.MarkBound(plugin, window);
    RegisterWatchSteps(env_.steps);
  }
  ~Bench() {
    std::error_code ignored;
    std::filesystem::remove_all(data_, ignored);
  }

  RunnerEnvironment& Env() { return env_; }

 private:
  static std::filesystem::path MakeDataFolder() {
    std::string path = (std::filesystem::temp_directory_path() / "qingsuo-runner-XXXXXX").string();
    if (mkdtemp(path.data()) == nullptr) std::abort();
    return path;
  }

  std::shared_ptr<SimulatedDesktop> desktop_ = std::make_shared<SimulatedDesktop>(1920, 1080);
  ControlModel controls_{"主窗口", MainWindowControls()};
  NullSound sound_;
  NoMessages messages_;
  std::filesystem::path data_;
  RunnerEnvironment env_;
};

struct NullFile {
  NullFile() : file(std::fopen("/dev/null", "wb")) {}
  ~NullFile() { std::fclose(file); }
  std::FILE* file;
};

void WriteTo(std::FILE* file, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), file);
  std::fflush(file);
}

// The real runner, one pass over the script, its log written as the command line writes it.
void BM_Runner(benchmark::State& state) {
  const Kind& kind = Kinds()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(kind.name);
  Bench bench;
  RunnerEnvironment& env = bench.Env();
  NullFile null;
  BatchedOutput output([&null](std::string_view text) { WriteTo(null.file, text); });
  env.log.Open();
  env.log.Subscribe(
      [&output](const std::string& line) { output.AppendLine(std::string_view(line).substr(0, line.size() - 2)); });
  env.lists.main.SetLines(ScriptOf(kind));
  HeldInputs held;
  std::stop_source never;
  for (auto _ : state) {
    env.lists.main.Select(0);
    RunSession session{env, never.get_token(), held};
    RunScript(session, RunMode::Main, 1, 0);
  }
  output.Flush();
  state.SetItemsProcessed(state.iterations() * kLines);
}

// The same steps, parsed once, through the step table in a bare loop with the log closed.
void BM_StepTableLoop(benchmark::State& state) {
  const Kind& kind = Kinds()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(kind.name);
  Bench bench;
  RunnerEnvironment& env = bench.Env();
  env.lists.main.SetLines(ScriptOf(kind));
  std::vector<ScriptStep> steps;
  for (const std::string& line : ScriptOf(kind)) steps.push_back(ParseScriptLine(line));
  HeldInputs held;
  std::stop_source never;
  RunSession session{env, never.get_token(), held};
  env.run_flag.Store(1);
  for (auto _ : state) {
    for (const ScriptStep& step : steps) benchmark::DoNotOptimize(env.steps.Execute(session, step));
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

// The bytes one run of the kind logs, written to /dev/null in one go.
void BM_WriteLogBytes(benchmark::State& state) {
  const Kind& kind = Kinds()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(kind.name);
  std::string bytes;
  {
    Bench bench;
    RunnerEnvironment& env = bench.Env();
    env.log.Open();
    env.log.Subscribe([&bytes](const std::string& line) { bytes.append(line, 0, line.size() - 2).append("\n"); });
    env.lists.main.SetLines(ScriptOf(kind));
    HeldInputs held;
    std::stop_source never;
    RunSession session{env, never.get_token(), held};
    RunScript(session, RunMode::Main, 1, 0);
  }
  NullFile null;
  for (auto _ : state) WriteTo(null.file, bytes);
  state.SetItemsProcessed(state.iterations() * kLines);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void AllKinds(benchmark::internal::Benchmark* bench) {
  for (std::size_t i = 0; i < Kinds().size(); ++i) bench->Arg(static_cast<std::int64_t>(i));
}

BENCHMARK(BM_Runner)->Apply(AllKinds)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StepTableLoop)->Apply(AllKinds)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteLogBytes)->Apply(AllKinds)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace qs

BENCHMARK_MAIN();
