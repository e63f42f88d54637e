/*
 * Implements the AutomationPlugin interface with GoogleMock methods, so a test can script the
 * answers of window, input, colour and picture calls and check which were made. A call without a
 * configured action returns the default value of its type: 0, an empty string or an empty
 * optional. Wrapping the class in NiceMock silences the warnings about such calls.
 */
#pragma once

#include <gmock/gmock.h>

#include <string>

#include "automation/automation_plugin.h"

namespace qs {

// An automation object whose every call a test can expect and answer.
class MockAutomation : public AutomationPlugin {
 public:
  // With override, a signature that no longer matches the interface fails to compile.
  MOCK_METHOD(int, BindWindow, (WindowHandle, const std::string&, const std::string&, const std::string&, int),
              (override));
  MOCK_METHOD(int, UnBindWindow, (), (override));
  MOCK_METHOD(int, GetWindowState, (WindowHandle, int), (override));
  MOCK_METHOD(int, SetWindowState, (WindowHandle, int), (override));
  MOCK_METHOD(int, MoveWindow, (WindowHandle, int, int), (override));
  // The sizes come back through the reference parameters, so an action that just returns a value
  // leaves the caller's variables unchanged.
  MOCK_METHOD(int, GetClientSize, (WindowHandle, int&, int&), (override));
  MOCK_METHOD(int, GetClientRect, (WindowHandle, int&, int&, int&, int&), (override));
  MOCK_METHOD(int, MoveTo, (int, int), (override));
  MOCK_METHOD(int, LeftClick, (), (override));
  MOCK_METHOD(int, LeftDoubleClick, (), (override));
  MOCK_METHOD(int, LeftDown, (), (override));
  MOCK_METHOD(int, LeftUp, (), (override));
  MOCK_METHOD(int, RightClick, (), (override));
  MOCK_METHOD(int, RightDown, (), (override));
  MOCK_METHOD(int, RightUp, (), (override));
  MOCK_METHOD(int, KeyPress, (int), (override));
  MOCK_METHOD(int, KeyDown, (int), (override));
  MOCK_METHOD(int, KeyUp, (int), (override));
  MOCK_METHOD(int, SendString, (WindowHandle, const std::string&), (override));
  MOCK_METHOD(int, SendString2, (WindowHandle, const std::string&), (override));
  MOCK_METHOD(std::string, GetColor, (int, int), (override));
  MOCK_METHOD(std::string, FindColorE, (int, int, int, int, const std::string&, double, int), (override));
  MOCK_METHOD(int, SetPath, (const std::string&), (override));
  MOCK_METHOD(std::string, MatchPicName, (const std::string&), (override));
  // Without an action this returns an empty optional, so a test that needs a hit must supply one.
  MOCK_METHOD(std::optional<FoundPicture>, FindPicture,
              (int, int, int, int, const std::string&, const std::string&, double, int), (override));
  MOCK_METHOD(int, Capture, (int, int, int, int, const std::string&), (override));
  MOCK_METHOD(std::optional<Image>, CaptureImage, (int, int, int, int), (override));
};

}  // namespace qs
