#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/image.h"

namespace qs {

using WindowHandle = std::uint32_t;  // an X11 window id fits 32 bits; 0 = no window

// A picture that FindPicture found: which of the names asked for (from 0) and the top-left
// corner of the place it was found.
struct FoundPicture {
  int index = 0;
  int x = 0;
  int y = 0;
  bool operator==(const FoundPicture&) const = default;
};

// The text form of a search's answer: "index|x|y", or "-1|-1|-1" when nothing was found.
inline std::string FoundPictureText(const std::optional<FoundPicture>& found) {
  if (!found) return "-1|-1|-1";
  return std::to_string(found->index) + "|" + std::to_string(found->x) + "|" + std::to_string(found->y);
}

// The automation component every window, mouse, keyboard, pixel and picture operation on
// the target goes through. Argument orders and result texts are fixed; coordinates are
// client coordinates of the bound window, or screen coordinates while nothing is bound.
// Implementations must be safe to call from several threads at once.
class AutomationPlugin {
 public:
  virtual ~AutomationPlugin() = default;

  virtual int BindWindow(WindowHandle hwnd, const std::string& display, const std::string& mouse,
                         const std::string& keyboard, int mode) = 0;
  virtual int UnBindWindow() = 0;

  // query 0: nonzero while the window exists; 1 active; 2 visible; 3 minimized.
  virtual int GetWindowState(WindowHandle hwnd, int query) = 0;
  // state 1 activate, 2 minimize, 5 restore.
  virtual int SetWindowState(WindowHandle hwnd, int state) = 0;
  virtual int MoveWindow(WindowHandle hwnd, int x, int y) = 0;
  virtual int GetClientSize(WindowHandle hwnd, int& width, int& height) = 0;
  virtual int GetClientRect(WindowHandle hwnd, int& x1, int& y1, int& x2, int& y2) = 0;

  virtual int MoveTo(int x, int y) = 0;
  virtual int LeftClick() = 0;
  virtual int LeftDoubleClick() = 0;
  virtual int LeftDown() = 0;
  virtual int LeftUp() = 0;
  virtual int RightClick() = 0;
  virtual int RightDown() = 0;
  virtual int RightUp() = 0;

  // Windows virtual-key codes.
  virtual int KeyPress(int vk) = 0;
  virtual int KeyDown(int vk) = 0;
  virtual int KeyUp(int vk) = 0;

  virtual int SendString(WindowHandle hwnd, const std::string& text) = 0;
  virtual int SendString2(WindowHandle hwnd, const std::string& text) = 0;

  // "RRGGBB".
  virtual std::string GetColor(int x, int y) = 0;
  // "x|y", or "-1|-1" when the colour is not there.
  virtual std::string FindColorE(int x1, int y1, int x2, int y2, const std::string& colour, double similarity,
                                 int direction) = 0;
  virtual int SetPath(const std::string& folder) = 0;
  virtual std::string MatchPicName(const std::string& pattern) = 0;
  // The first of the pictures (names joined by "|") found in the rectangle, or nullopt.
  virtual std::optional<FoundPicture> FindPicture(int x1, int y1, int x2, int y2, const std::string& pictures,
                                                  const std::string& tolerance, double similarity, int direction) = 0;
  // FindPicture's answer as text, for callers that take the text form: "index|x|y", or
  // "-1|-1|-1" when none of the pictures is found.
  std::string FindPicE(int x1, int y1, int x2, int y2, const std::string& pictures, const std::string& tolerance,
                       double similarity, int direction) {
    return FoundPictureText(FindPicture(x1, y1, x2, y2, pictures, tolerance, similarity, direction));
  }
  // Writes the rectangle from (x1, y1) up to, not including, (x2, y2) as a bitmap file; 1 on success.
  virtual int Capture(int x1, int y1, int x2, int y2, const std::string& file) = 0;
  // The same rectangle as Capture, kept in memory: nullopt where Capture would answer 0.
  virtual std::optional<Image> CaptureImage(int x1, int y1, int x2, int y2) = 0;

  // Reads the rectangle (both corners included) once for the calling thread: until its
  // ReleaseFrame (or its next HoldFrame), that thread's GetColor, FindColorE, FindPicE and
  // Capture calls whose rectangle lies inside it answer from those pixels, exactly as they
  // would have answered at the moment of the hold; other calls, and other threads, read
  // afresh. One read where a watch would make several. 1 when a frame is held. A thread lets
  // go of its frame before it ends (FrameHold does), as a later thread may get its id. An
  // object that cannot hold (the default) reads afresh every time.
  virtual int HoldFrame(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/) { return 0; }
  virtual void ReleaseFrame() {}
};

}  // namespace qs
