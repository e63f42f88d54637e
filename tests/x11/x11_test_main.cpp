#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "automation/x11/x11_keycode_keeper.h"
#include "x11/x11_test_env.h"
#include "x11/xvfb_server.h"

namespace qs::testing_x11 {

namespace {

std::unique_ptr<XvfbServer>& Server() {
  static std::unique_ptr<XvfbServer> server;
  return server;
}

// Starts the server once the tests run (not while they are only being listed).
class XvfbEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { Server() = std::make_unique<XvfbServer>(kScreenWidth, kScreenHeight, WindowManager()); }
  void TearDown() override { Server().reset(); }
};

}  // namespace

std::string WindowManager() {
  const char* name = std::getenv("QINGSUO_TEST_WM");
  return name == nullptr ? std::string() : std::string(name);
}

const std::string& TestDisplayName() {
  static const std::string none;
  return Server() ? Server()->DisplayName() : none;
}

std::string WhyNoDisplay() { return Server() ? Server()->Why() : "the test environment did not run"; }

}  // namespace qs::testing_x11

int main(int argc, char** argv) {
  // Started again as the keeper of lent keycodes, as the program is.
  if (argc > 1 && std::string(argv[1]) == qs::x11::kKeycodeKeeperFlag) {
    // A test that looks at what the keeper was handed holds it back until it has looked, so
    // what it reads is not a moment before the keeper's own work (see kKeeperHoldEnv).
    if (const char* hold = std::getenv(qs::testing_x11::kKeeperHoldEnv); hold != nullptr && *hold != '\0') {
      const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (std::filesystem::exists(hold) && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    return qs::x11::RunKeycodeKeeper(std::vector<std::string>(argv + 2, argv + argc));
  }
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new qs::testing_x11::XvfbEnvironment);
  return RUN_ALL_TESTS();
}
