#pragma once

#include <gtest/gtest.h>  // before Xlib, whose macros (None, Bool) clash with its names

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "automation/automation_plugin.h"
#include "automation/x11/x11_connection.h"

namespace qs::testing_x11 {

// One input event a test window (or one of its children) received, translated at arrival,
// the way a client that reads the keyboard map at that moment translates it.
struct Received {
  int type = 0;
  Window window = None;
  int x = 0;
  int y = 0;
  unsigned int button = 0;
  unsigned int state = 0;
  KeyCode keycode = 0;
  KeySym keysym = NoSymbol;       // with the event's Shift state
  KeySym base_keysym = NoSymbol;  // the key's first level
  bool synthetic = false;
};

// The events of one type, in order of arrival.
inline std::vector<Received> OfType(const std::vector<Received>& events, int type) {
  std::vector<Received> found;
  std::copy_if(events.begin(), events.end(), std::back_inserter(found),
               [type](const Received& e) { return e.type == type; });
  return found;
}

// A plain Xlib top-level window on a connection of its own, filled with known colours
// (repainted on every exposure) and recording every input it and its children receive.
class TestWindow {
 public:
  TestWindow(const std::string& display, int x, int y, int width, int height, std::uint32_t fill,
             const std::string& title = "test window", int border = 0);
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  WindowHandle Id() const { return static_cast<WindowHandle>(window_); }
  Display* Connection() const { return display_.get(); }
  // A child with its own background colour, in the parent's coordinates; `parent` None = this window.
  WindowHandle AddChild(int x, int y, int width, int height, std::uint32_t fill, Window parent = None);
  // Painted now and again after every exposure.
  void Fill(int x, int y, int width, int height, std::uint32_t rgb);
  void Move(int x, int y);
  void Raise();
  void Focus();

  std::vector<Received> Events() const;
  void ClearEvents();
  // Waits until the events satisfy the condition.
  bool WaitForEvents(const std::function<bool(const std::vector<Received>&)>& condition, int milliseconds = 3000);
  // Code points of the characters the key presses produced.
  std::u32string TypedText() const;
  // Counts expose events handled; a test waits for a repaint with it.
  int Repaints() const { return repaints_.load(); }

 private:
  struct FillRect {
    int x, y, width, height;
    std::uint32_t rgb;
  };
  void ReadEvents();
  void PaintLocked();

  x11::DisplayPtr display_;
  Window window_ = None;
  GC gc_ = nullptr;
  mutable std::mutex mutex_;
  std::vector<FillRect> fills_;
  std::vector<Received> events_;
  std::atomic<bool> stop_{false};
  std::atomic<int> repaints_{0};
  std::thread reader_;
};

}  // namespace qs::testing_x11
