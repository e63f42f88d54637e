#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace qs::testing_x11 {

inline constexpr int kScreenWidth = 1920;
inline constexpr int kScreenHeight = 1080;

// The display of the test program's own Xvfb; empty when it could not be started.
const std::string& TestDisplayName();
std::string WhyNoDisplay();
// The window manager that runs on it ($QINGSUO_TEST_WM, e.g. "openbox"); empty for none.
std::string WindowManager();

// Polls until the condition holds or the time is up; the X server answers asynchronously.
inline bool WaitFor(const std::function<bool()>& condition, int milliseconds = 3000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// When set to a file's path, a keeper started from the test program waits while that file
// exists before it does anything (at most 30 s): a test can then read what the keeper was
// handed before the keeper gives any of it back.
inline constexpr const char* kKeeperHoldEnv = "QINGSUO_TEST_KEEPER_HOLD";

// Holds every keeper started while it lives, until Release() or its end.
class KeeperHold {
 public:
  KeeperHold() : file_(std::filesystem::temp_directory_path() / ("qingsuo-keeper-hold-" + std::to_string(::getpid()))) {
    std::ofstream(file_).put('\n');
    ::setenv(kKeeperHoldEnv, file_.c_str(), 1);
  }
  ~KeeperHold() {
    Release();
    ::unsetenv(kKeeperHoldEnv);
  }
  KeeperHold(const KeeperHold&) = delete;
  KeeperHold& operator=(const KeeperHold&) = delete;
  void Release() {
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
  }

 private:
  std::filesystem::path file_;
};

}  // namespace qs::testing_x11

// Skips the test when the test program has no X server (Xvfb missing); fails it when a window
// manager was asked for and did not come up, since that run exists only to test under one.
#define QS_REQUIRE_DISPLAY()                                                                        \
  do {                                                                                              \
    if (::qs::testing_x11::TestDisplayName().empty()) {                                             \
      if (!::qs::testing_x11::WindowManager().empty()) FAIL() << ::qs::testing_x11::WhyNoDisplay(); \
      GTEST_SKIP() << ::qs::testing_x11::WhyNoDisplay();                                            \
    }                                                                                               \
  } while (false)
