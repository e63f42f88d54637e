#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <stop_token>
#include <thread>

#include "core/control_names.h"
#include "core/picture_model.h"
#include "runner/held_inputs.h"
#include "runner/runner_environment.h"

namespace qs {

// The mode test of 按钮_测试 on a thread of its own: through the bound automation object it
// moves to (编辑框_测试X, 编辑框_测试Y), clicks there, presses the key of 组合框_测试键盘操作
// and sends a fixed text, each with the input steps' own actions, then captures the 50 x 50
// pixels around the point into `picture` (图片框_测试), in memory, and says "测试完成！".
// The button is disabled from the start until the test has ended and its message was
// answered. Everything it shows goes through the models. A stop ends it at once, quietly,
// with nothing left pressed.
class ModeTest {
 public:
  static constexpr const auto& kButton = control::按钮_测试;
  static constexpr char kText[] = "ceshi!";
  static constexpr char kNotBound[] = "先绑定游戏窗口";
  static constexpr char kFinished[] = "测试完成！";
  // The half side of the captured square around the test point.
  static constexpr int kCaptureReach = 25;
  // The target's time to take in each input before the next one.
  static constexpr std::chrono::milliseconds kSettlingDelay{300};

  ModeTest(RunnerEnvironment& env, PictureModel& picture);
  ~ModeTest();  // stops and waits
  ModeTest(const ModeTest&) = delete;
  ModeTest& operator=(const ModeTest&) = delete;

  // Tests shorten the wait after each input; taken at each start.
  void SetSettlingDelay(std::chrono::milliseconds settle);
  // Empties the picture; with no window bound says so and does nothing more, else starts the
  // test. False, and nothing done, while a test runs.
  bool Start();
  // Asks a running test to end; never waits.
  void RequestStop();
  // Asks it to end and waits until it has.
  void Stop();
  bool Running() const { return running_.load(); }

 private:
  void Run(std::stop_token stop, std::chrono::milliseconds settle);

  RunnerEnvironment& env_;
  PictureModel& picture_;
  HeldInputs held_;
  std::mutex mutex_;  // guards thread_ and settle_
  std::chrono::milliseconds settle_ = kSettlingDelay;
  std::jthread thread_;
  std::atomic<bool> running_{false};
};

}  // namespace qs
