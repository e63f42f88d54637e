/*
 * Connects a platform to the test X server before each test and takes one automation object from
 * it, which tests drive against windows made by MakeWindow. TearDown still runs when SetUp fails,
 * hence its null check.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "automation/x11/x11_platform.h"
#include "x11/test_window.h"
#include "x11/x11_test_env.h"

namespace qs::testing_x11 {

// The platform and one automation object on the test program's X server.
class X11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    QS_REQUIRE_DISPLAY();
    platform_ = x11::X11Platform::Connect(TestDisplayName());
    ASSERT_NE(platform_, nullptr);
    plugin_ = platform_->CreateAutomation();
  }
  void TearDown() override {
    if (plugin_) plugin_->UnBindWindow();
  }

  std::unique_ptr<TestWindow> MakeWindow(int x, int y, int width, int height, std::uint32_t fill,
                                         const std::string& title = "test window", int border = 0) {
    return std::make_unique<TestWindow>(TestDisplayName(), x, y, width, height, fill, title, border);
  }

  // Declared before plugin_, so members are destroyed with the automation object's reference
  // dropped first.
  std::shared_ptr<x11::X11Platform> platform_;
  std::shared_ptr<AutomationPlugin> plugin_;
};

}  // namespace qs::testing_x11
