#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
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
    return qs::x11::RunKeycodeKeeper(std::vector<std::string>(argv + 2, argv + argc));
  }
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new qs::testing_x11::XvfbEnvironment);
  return RUN_ALL_TESTS();
}
