#pragma once

// The automation object of a SimulatedDesktop. How it behaves:
// - The binding lives in the desktop, so every automation object of one desktop (including
//   ones created later) acts on the current binding. BindWindow fails (0) for a window that
//   does not exist and then leaves the binding as it was.
// - Coordinates are client coordinates of the bound window, screen coordinates while unbound.
//   Recorded inputs carry client coordinates of the window they went to; an input that went
//   to no window (unbound, nothing under the point) carries screen coordinates and window 0.
// - Mouse modes: "normal" (and any mode not named below, and the unbound state) moves the
//   desktop pointer; modes starting with "dx" do the same but first activate the bound window
//   on every MoveTo (an Activate record, focus to the bound window); modes starting with
//   "windows" leave the pointer alone and only remember the point for the following clicks
//   (per automation object, as client coordinates). Every MoveTo records a PointerMove.
// - Buttons go to the bound window, or while unbound to the window under the point. Keys go
//   to the bound window, or while unbound to the focus window.
// - SetWindowState knows 1 (activate), 2 (minimize, which also takes the focus away) and
//   5 (restore); any other state changes nothing and returns 0.
// - GetColor, FindColorE, SetPath, MatchPicName, FindPicture, Capture, HoldFrame and ReleaseFrame
//   are the pixel calls shared with the real backends (PixelCalls); every read of pixels is
//   counted (SimulatedDesktop::PixelReads). They read the bound window's own pixels
//   (children are not composed in), or, in a display mode the window refuses
//   (SimulatedDesktop::SetScreenOnlyModes), what the screen shows at its client area; while
//   unbound they read the screen: the deepest visible window at each point, black where there
//   is none. Pictures are kept per object, read again
//   when their file changes.
// Every call takes the desktop's one mutex, so objects may be used from several threads.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "automation/automation_plugin.h"
#include "automation/pixel_calls.h"
#include "automation/pixel_source.h"
#include "automation/sim/simulated_desktop.h"
#include "core/image.h"

namespace qs {

// The deepest visible window under a screen point: the topmost (last added) visible,
// non-minimized top-level window containing it, then its topmost visible child containing
// it, and so on. 0 when there is none.
WindowHandle SimWindowAt(const std::vector<SimWindow>& windows, ScreenPoint point);

class SimAutomation : public AutomationPlugin, private PixelSource {
 public:
  explicit SimAutomation(std::shared_ptr<SimulatedDesktop> desktop);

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

 private:
  enum class MouseFamily { kNormal, kDx, kWindows };
  struct Target {
    WindowHandle window = 0;
    ScreenPoint point;  // client coordinates of `window`, screen coordinates when it is 0
  };

  // All of these expect the desktop's mutex to be held.
  MouseFamily MouseFamilyLocked() const;
  ScreenPoint OriginLocked(WindowHandle window) const;
  Target TargetOfScreenPointLocked(ScreenPoint screen) const;
  Target ClickTargetLocked() const;
  void ButtonLocked(SimInputKind kind, int button, const char* via);
  void KeyLocked(SimInputKind kind, int code, const char* via);
  int SendTextLocked(WindowHandle hwnd, const std::string& text, const char* via);
  // Paints the windows with this parent, inside `clip` (screen coordinates), into `out`,
  // which shows `area` of the screen.
  void PaintLocked(Image& out, const ScreenRect& area, WindowHandle parent, const SimRect& clip) const;

  // What the pixel calls read: the bound window's pixels, or the composed screen while unbound.
  PixelArea ReadArea(const ScreenRect& area) override;

  std::shared_ptr<SimulatedDesktop> desktop_;
  std::optional<ScreenPoint> remembered_point_;  // "windows" mouse modes
  PixelCalls pixels_{*this};                     // searches run outside the desktop's mutex
};

}  // namespace qs
