#pragma once

// The automation object on a real X server. Every object has a connection of its own (calls
// on one object are serialised by its mutex); the binding is shared by all objects of one
// platform, so an object created by a worker acts on the current binding. The mode texts are
// described in README.md beside this file.

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "automation/automation_plugin.h"
#include "automation/pixel_calls.h"
#include "automation/pixel_source.h"
#include "automation/platform_services.h"
#include "automation/x11/x11_binding.h"
#include "automation/x11/x11_capture.h"
#include "automation/x11/x11_connection.h"
#include "automation/x11/x11_keymap.h"
#include "automation/x11/x11_xlib.h"

namespace qs::x11 {

class X11Automation : public AutomationPlugin, private PixelSource {
 public:
  // `display` may be null (the server could not be reached): every call then fails. Unbinding
  // has `restorer` give the lent keycodes back.
  X11Automation(std::shared_ptr<X11Binding> binding, std::shared_ptr<LentKeycodeRestorer> restorer, DisplayPtr display);
  ~X11Automation() override;

  int BindWindow(WindowHandle hwnd, const std::string& display, const std::string& mouse, const std::string& keyboard,
                 int mode) override;
  int UnBindWindow() override;

  int GetWindowState(WindowHandle hwnd, int query) override;
  int SetWindowState(WindowHandle hwnd, int state) override;
  int MoveWindow(WindowHandle hwnd, int x, int y) override;
  int GetClientSize(WindowHandle hwnd, int& width, int& height) override;
  int GetClientRect(WindowHandle hwnd, int& x1, int& y1, int& x2, int& y2) override;

  int MoveTo(int x, int y) override;
  int LeftClick() override;
  int LeftDoubleClick() override;
  int LeftDown() override;
  int LeftUp() override;
  int RightClick() override;
  int RightDown() override;
  int RightUp() override;

  int KeyPress(int vk) override;
  int KeyDown(int vk) override;
  int KeyUp(int vk) override;

  int SendString(WindowHandle hwnd, const std::string& text) override;
  int SendString2(WindowHandle hwnd, const std::string& text) override;

  std::string GetColor(int x, int y) override;
  std::string FindColorE(int x1, int y1, int x2, int y2, const std::string& colour, double similarity,
                         int direction) override;
  int SetPath(const std::string& folder) override;
  std::string MatchPicName(const std::string& pattern) override;
  std::optional<FoundPicture> FindPicture(int x1, int y1, int x2, int y2, const std::string& pictures,
                                          const std::string& tolerance, double similarity, int direction) override;
  int Capture(int x1, int y1, int x2, int y2, const std::string& file) override;
  std::optional<Image> CaptureImage(int x1, int y1, int x2, int y2) override;
  int HoldFrame(int x1, int y1, int x2, int y2) override;
  void ReleaseFrame() override;

  // The rectangle (bound-window client or screen coordinates) as the display mode reads it;
  // parts that cannot be read are black. The image is this object's, valid until its next
  // CaptureArea. Public for the benchmark and the tests.
  const Image& CaptureArea(int x, int y, int width, int height);
  void SetUseShm(bool use);

 private:
  // Where the display mode reads: the screen (`origin` is where the coordinates' (0, 0) lies
  // on it) or the bound window's own contents; `bounds` is what the coordinates cover.
  struct ReadTarget {
    bool window_contents = false;
    ScreenPoint origin{0, 0};
    WindowSurface surface;
    int width = 0;
    int height = 0;
  };

  PixelArea ReadArea(const ScreenRect& area) override;
  void ReadAreaInto(const ScreenRect& area, PixelArea& out) override;

  // Everything below expects mutex_ to be held.
  // Asks the server only what the mode needs (nothing for the screen, one request for a
  // window's contents, two for a window's place on the screen); nullopt when the window is gone.
  std::optional<ReadTarget> ReadTargetLocked(const BindingState& state);
  void CaptureLocked(const ReadTarget& target, int x, int y, int width, int height, Image& out);
  std::optional<ScreenPoint> ScreenPointOfLocked(const BindingState& state, int x, int y);
  // Queue the events; the public calls sync once at their end.
  int ButtonLocked(unsigned int button, bool press);
  int ClickLocked(unsigned int button);
  int SyncedLocked(int result);
  int KeyLocked(int vk, bool press, bool release);
  void ActivateIfNeededLocked(Window window);

  std::shared_ptr<X11Binding> binding_;
  std::shared_ptr<LentKeycodeRestorer> restorer_;
  std::mutex mutex_;
  DisplayPtr display_;
  std::unique_ptr<KeyMapper> keys_;  // the keyboard map, read again only when it changed
  std::unique_ptr<Grabber> grabber_;
  Image capture_;                                // CaptureArea's
  Window surface_window_ = None;                 // the last window read in a window-contents mode
  Visual* surface_visual_ = nullptr;             // and its visual, which never changes
  std::optional<ScreenPoint> remembered_point_;  // synthetic mouse modes, client coordinates
  PixelCalls pixels_{*this};                     // colours, pictures and captures, read through ReadArea
};

}  // namespace qs::x11
