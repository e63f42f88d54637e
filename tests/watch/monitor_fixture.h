#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/control_names.h"
#include "runner/runner_fixture.h"
#include "runner/wait_until.h"
#include "watch/monitor.h"

namespace qs::test {

// The runner's simulated desktop with short pauses between conditions and passes, and helpers
// to set a monitor's conditions by the controls the user fills in.
class MonitorTest : public RunnerTest {
 protected:
  MonitorTest() {
    controls.SetText(control::编辑框_条件间延时, "0");
    controls.SetText(control::编辑框_找色时间间隔, "5");
    controls.SetText(control::编辑框_找图时间间隔, "5");
  }

  // Ticks condition `n` of the monitor `what` ("找色" or "找图"): its text and outcome item
  // (0 "满足", 1 "不满足").
  void SetCondition(const std::string& what, int n, const std::string& text, int outcome = 0) {
    controls.SetChecked(Name("选择框_", what, "条件", n), true);
    controls.SetText(Name("编辑框_", what, "触发条件", n), text);
    controls.SetSelectedIndex(Name("组合框_", what, "条件", n), outcome);
  }
  void SetMouse(const std::string& what, int n, int item) {
    controls.SetChecked(Name("选择框_", what, "鼠标触发", n), true);
    controls.SetSelectedIndex(Name("组合框_", what, "鼠标触发", n), item);
  }
  void SetKey(const std::string& what, int n) { controls.SetChecked(Name("选择框_", what, "键盘触发", n), true); }
  // unit 0 "次", 1 "秒", 2 "无限".
  void SetScript(const std::string& what, int n, const std::string& file, const std::string& amount, int unit) {
    controls.SetChecked(Name("选择框_", what, "执行脚本", n), true);
    controls.SetText(Name("编辑框_", what, "脚本名", n), file);
    controls.SetText(Name("编辑框_", what, "循环", n), amount);
    controls.SetSelectedIndex(Name("组合框_", what, "脚本单位", n), unit);
  }

  int CountLog(const std::string& message) const {
    const auto all = LogMessages();
    return static_cast<int>(std::count(all.begin(), all.end(), message));
  }
  bool WaitForLog(const std::string& message, int times = 1) {
    return WaitUntil([&] { return CountLog(message) >= times; });
  }
  std::vector<SimInput> InputsOf(SimInputKind kind) const {
    std::vector<SimInput> found;
    for (const SimInput& input : Inputs()) {
      if (input.kind == kind) found.push_back(input);
    }
    return found;
  }
  std::vector<std::string> Shown() {
    std::lock_guard lock(messages.mutex);
    std::vector<std::string> texts;
    for (const auto& shown : messages.shown) texts.push_back(shown.text);
    return texts;
  }
  // Clears the log, the inputs and the messages for the next case.
  void Reset() {
    env.log.Close();
    env.log.Open();
    desktop->ClearInputs();
    std::lock_guard lock(messages.mutex);
    messages.shown.clear();
  }

  static std::string Name(const char* prefix, const std::string& what, const char* purpose, int n) {
    return prefix + what + purpose + std::to_string(n);
  }
};

}  // namespace qs::test
