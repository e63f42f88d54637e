// How long a stop takes to end a run, wherever the run is: the time from the stop request to
// the run's thread having ended, for each kind of wait and search. Real runs through the
// ScriptController over a simulated desktop, with the watch layer's steps registered. Prints
// the median and the worst of several tries; the aim is well under 100 ms everywhere. Beside
// it, how long the stop call itself takes to return to its caller (the GUI thread), which
// does not wait for the run. The two monitors likewise, from their stop to their thread's end.
//
//   build/stop_benchmark [tries]

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "automation/noise_image.h"
#include "automation/sim/simulated_desktop.h"
#include "core/bmp_file.h"
#include "core/control_model.h"
#include "core/main_window_controls.h"
#include "runner/runner_environment.h"
#include "runner/script_controller.h"
#include "script/script_file.h"
#include "watch/colour_monitor.h"
#include "watch/picture_monitor.h"
#include "watch/watch_steps.h"

namespace qs {
namespace {

using Clock = std::chrono::steady_clock;

class NullSound : public SoundPlayer {
 public:
  void Play(const std::vector<std::uint8_t>&) override {}
};

class NoMessages : public MessageBoxPort {
 public:
  void ShowMessage(const std::string& text, const std::string&, MessageIcon) override {
    std::fprintf(stderr, "message: %s\n", text.c_str());
  }
};

// One case: the script, and how to tell that the run has reached the wait: a log message it
// writes just before, or (for searches, which log after) a pause after the start.
struct Case {
  const char* name;
  std::vector<std::string> script;
  const char* waiting_at = nullptr;
  std::chrono::milliseconds settle{0};
};

// A monitor case: condition 1 of the monitor with its text and outcome, a script it runs
// without end (none: no script), and how to tell that the monitor has reached the wait.
struct MonitorCase {
  const char* name;
  bool picture;
  const char* condition;
  int outcome;  // 0 满足, 1 不满足
  const char* script;
  const char* waiting_at = nullptr;
  std::chrono::milliseconds settle{0};
};

class Bench {
 public:
  Bench() : data_(MakeDataFolder()), env_(controls_, *desktop_, sound_, messages_, data_) {
    // A window of noise over the whole screen, and a picture of noise that is nowhere in it:
    // the picture step's search at similarity 0.5 then has to look at every position.
    window_ = desktop_->AddWindow("目标", {0, 0, 1920, 1080});
    const Image screen = Noise(1920, 1080, 1);
    for (int y = 0; y < screen.height; ++y) {
      for (int x = 0; x < screen.width; ++x) desktop_->SetPixel(window_, x, y, screen.At(x, y));
    }
    std::filesystem::create_directories(env_.PictureFolder());
    std::filesystem::create_directories(env_.ScriptFolder());
    WriteBmpFile(env_.PictureFolder() / "噪声.bmp", Noise(200, 200, 2));
    WriteScriptFile(env_.ScriptFolder() / "子.txt", {"延时:60000"});

    auto plugin = desktop_->CreateAutomation();
    plugin->BindWindow(window_, "normal", "normal", "normal", 0);
    env_.MarkBound(plugin, window_);
    env_.log.SetTimeSource([] { return std::string("T"); });
    env_.log.Open();
    RegisterWatchSteps(env_.steps);
    controls_.SetChecked("单选框_无限循环", true);
  }
  ~Bench() {
    std::error_code ignored;
    std::filesystem::remove_all(data_, ignored);
  }

  struct Stop {
    double call_ms = -1;   // the stop call, until it returned
    double ended_ms = -1;  // the stop request, until the run's thread ended
  };

  // Negative figures when the run never reached its wait.
  Stop StopMonitorOnce(const MonitorCase& c) {
    env_.log.Close();
    env_.log.Open();
    const std::string what = c.picture ? "找图" : "找色";
    controls_.SetChecked("选择框_" + what + "条件1", true);
    controls_.SetText("编辑框_" + what + "触发条件1", c.condition);
    controls_.SetSelectedIndex("组合框_" + what + "条件1", c.outcome);
    controls_.SetChecked("选择框_" + what + "执行脚本1", c.script != nullptr);
    controls_.SetText("编辑框_" + what + "脚本名1", c.script != nullptr ? c.script : "");
    controls_.SetSelectedIndex("组合框_" + what + "脚本单位1", 2);
    controls_.SetText("编辑框_找图相似度", "0.5");
    controls_.SetText("编辑框_" + what + "时间间隔", "60000");
    auto monitor = c.picture ? MakePictureMonitor(env_) : MakeColourMonitor(env_);
    monitor->StartStop();
    if (!monitor->Running() || (c.waiting_at != nullptr && !WaitForLog(c.waiting_at))) return {};
    std::this_thread::sleep_for(c.settle);
    const Clock::time_point asked = Clock::now();
    monitor->Stop();
    const Clock::time_point returned = Clock::now();
    monitor->Shutdown();
    const Clock::time_point ended = Clock::now();
    controls_.SetChecked("选择框_" + what + "条件1", false);
    return {std::chrono::duration<double, std::milli>(returned - asked).count(),
            std::chrono::duration<double, std::milli>(ended - asked).count()};
  }

  Stop StopOnce(const Case& c) {
    env_.log.Close();
    env_.log.Open();
    env_.lists.main.SetLines(c.script);
    env_.lists.main.Select(-1);
    controller_.StartStopScript();
    if (c.waiting_at != nullptr && !WaitForLog(c.waiting_at)) {
      controller_.StopScript();
      controller_.WaitForMainRun();
      return {};
    }
    std::this_thread::sleep_for(c.settle);
    const Clock::time_point asked = Clock::now();
    controller_.StopScript();
    const Clock::time_point returned = Clock::now();
    controller_.WaitForMainRun();
    const Clock::time_point ended = Clock::now();
    return {std::chrono::duration<double, std::milli>(returned - asked).count(),
            std::chrono::duration<double, std::milli>(ended - asked).count()};
  }

 private:
  static std::filesystem::path MakeDataFolder() {
    std::string path = (std::filesystem::temp_directory_path() / "qingsuo-stop-XXXXXX").string();
    if (mkdtemp(path.data()) == nullptr) std::abort();
    return path;
  }

  bool WaitForLog(const std::string& message) {
    const std::string line = "T:" + message + "\r\n";
    const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < end) {
      const std::string text = env_.log.Text();
      if (text.size() >= line.size() && text.compare(text.size() - line.size(), line.size(), line) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  std::shared_ptr<SimulatedDesktop> desktop_ = std::make_shared<SimulatedDesktop>(1920, 1080);
  WindowHandle window_ = 0;
  ControlModel controls_{"主窗口", MainWindowControls()};
  NullSound sound_;
  NoMessages messages_;
  std::filesystem::path data_;
  RunnerEnvironment env_;
  ScriptController controller_{env_};
};

}  // namespace
}  // namespace qs

int main(int argc, char** argv) {
  using namespace std::chrono_literals;
  const int tries = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::vector<qs::Case> cases = {
      {"a long delay", {"延时:60000"}, "延时60000"},
      {"an endless alarm", {"报警:无限次"}, "播放声音"},
      {"the 200 ms gap of a key combination", {"组合键:Ctrl+A"}, "键盘操作:Ctrl|按住"},
      {"a nested sub-script's delay", {"执行子脚本:子.txt|0次", "文本:after"}, "延时60000"},
      {"an adversarial find-picture search", {"寻找图片:(噪声.bmp)|0,0,1919,1079|0.5|找到|跳转到|1行"}, nullptr, 100ms},
      {"colour checks in a loop", {"颜色判断:100,100|123456|不满足|跳转到|1"}, nullptr, 50ms},
      {"a stalled line of no known kind", {"廷时:100"}, nullptr, 120ms},
  };
  const std::vector<qs::MonitorCase> monitor_cases = {
      {"a monitor's pause between passes", false, "100,100|123456", 0, nullptr, nullptr, 50ms},
      {"a script a monitor runs", false, "100,100|123456", 1, "子.txt", "延时60000"},
      {"a monitor's adversarial picture search", true, "噪声.bmp", 0, nullptr, nullptr, 100ms},
  };
  qs::Bench bench;
  std::printf("%-40s %12s %12s %14s %14s  (%d tries)\n", "stop during", "ended median", "ended worst", "call median ms",
              "call worst ms", tries);
  const auto report = [&](const char* name, auto stop_once) {
    std::vector<double> ended;
    std::vector<double> calls;
    for (int i = 0; i < tries; ++i) {
      const qs::Bench::Stop stop = stop_once();
      ended.push_back(stop.ended_ms);
      calls.push_back(stop.call_ms);
    }
    std::sort(ended.begin(), ended.end());
    std::sort(calls.begin(), calls.end());
    if (ended.front() < 0) {
      std::printf("%-40s the run never reached its wait\n", name);
      return;
    }
    std::printf("%-40s %12.3f %12.3f %14.3f %14.3f\n", name, ended[ended.size() / 2], ended.back(),
                calls[calls.size() / 2], calls.back());
  };
  for (const qs::Case& c : cases) report(c.name, [&] { return bench.StopOnce(c); });
  for (const qs::MonitorCase& c : monitor_cases) report(c.name, [&] { return bench.StopMonitorOnce(c); });
  return 0;
}
