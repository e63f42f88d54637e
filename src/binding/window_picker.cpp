/*
 * Follows the pointer while a target window is being chosen and publishes the choice when the pick
 * ends. Start raises the flag before it sets the timer's interval, Track writes the handle under
 * the pointer to a label, and End reads that label back into the shared picked handle. The mutex
 * guards the flag and the frame state, so a tick and End cannot interleave on them.
 */
#include "binding/window_picker.h"

#include <string>

#include "core/control_names.h"
#include "core/number_text.h"
#include "core/text_encoding.h"

namespace qs {
WindowPicker::WindowPicker(PlatformServices& platform, ControlModel& controls, std::atomic<WindowHandle>& picked_window)
    : platform_(platform), controls_(controls), picked_window_(picked_window) {}

void WindowPicker::Start() {
  {
    std::lock_guard lock(mutex_);
    picking_ = true;
  }
  controls_.SetText(kTimer, std::to_string(kTickMilliseconds));
}

void WindowPicker::Track() {
  std::lock_guard lock(mutex_);
  if (!picking_) return;
  const WindowHandle window = platform_.WindowFromPoint(platform_.CursorPosition());
  const std::string handle = std::to_string(window);
  controls_.SetText(control::标签_窗口句柄, handle);
  controls_.SetText(control::标签_状态,
                    "  窗口句柄:" + handle + " 窗口标题:" +
                        std::string(Utf8FirstCharacters(platform_.WindowTitle(window), kMaxTitleCharacters)));
  // While the pointer rests on one window its frame blinks: shown one tick, hidden the next.
  if (window == last_framed_) {
    platform_.InvertFrame(window);
    frame_shown_ = !frame_shown_;
    return;
  }
  // A second inversion restores the pixels, so the old frame is inverted only if it is showing; in
  // its hidden phase this would draw it.
  if (frame_shown_) platform_.InvertFrame(last_framed_);
  platform_.InvertFrame(window);
  last_framed_ = window;
  frame_shown_ = true;
}

void WindowPicker::End() {
  controls_.SetText(kTimer, "0");
  std::lock_guard lock(mutex_);
  if (!picking_) return;
  // A tick that gets the lock after this returns early in Track, so it cannot draw a new frame.
  picking_ = false;
  picked_window_.store(static_cast<WindowHandle>(ReadTruncatedInt(controls_.Text(control::标签_窗口句柄))));
  controls_.SetEnabled(control::按钮_绑定, true);
  if (frame_shown_) platform_.InvertFrame(last_framed_);
  frame_shown_ = false;
  // The window may have drawn itself between two inversions; its own drawing wipes what is left.
  if (last_framed_ != 0) platform_.Repaint(last_framed_);
  last_framed_ = 0;
}

bool WindowPicker::Picking() const {
  std::lock_guard lock(mutex_);
  return picking_;
}

}  // namespace qs
