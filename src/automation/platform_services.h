#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/automation_plugin.h"
#include "core/image.h"

namespace qs {

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

// A rectangle in screen pixels: top-left corner and size.
struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// Modifier flags of a global hotkey; a combination is the flags plus one virtual-key code.
enum HotkeyModifier : int {
  kHotkeyNoModifier = 0,
  kHotkeyAlt = 1,
  kHotkeyCtrl = 2,
  kHotkeyShift = 4,
};

// Global hotkeys of one owner. A combination holds whatever window has the focus, with or
// without NumLock and CapsLock. Presses are queued until taken; the program's event loop
// watches Descriptor() (or polls TakePresses on a timer when it is -1), and also takes the
// presses after each Register/Unregister, which may read pending ones off the descriptor.
// Use it from one thread.
class HotkeyRegistry {
 public:
  virtual ~HotkeyRegistry() = default;

  // False when the key is unknown, the id or combination is already registered here, or
  // another program holds the combination.
  virtual bool Register(int id, int modifiers, int vk) = 0;
  virtual void Unregister(int id) = 0;
  // A file descriptor that becomes readable when presses may be waiting; -1 when there is none.
  virtual int Descriptor() const = 0;
  // The ids pressed since the last call, oldest first.
  virtual std::vector<int> TakePresses() = 0;
};

// What a window tells of the program that made it, read from the top-level window that holds it
// (a child control carries none of it): enough to know which toolkit draws it.
struct WindowClues {
  std::string instance;                 // the two names of the window's class
  std::string class_name;               // (X11 WM_CLASS)
  std::vector<std::string> properties;  // names of the properties set on the window
  // The program that made the window runs a Tk interpreter registered on the display.
  bool tk_interpreter = false;
  bool operator==(const WindowClues&) const = default;
};

// What the program needs from the desktop beside the automation object. Each backend
// (X11, simulated) gives one. Window calls on a window that no longer exists answer
// "nothing" (0, empty, nullopt, false) and never fail otherwise.
class PlatformServices {
 public:
  virtual ~PlatformServices() = default;

  // A new automation object; it acts on the current binding once bound.
  virtual std::shared_ptr<AutomationPlugin> CreateAutomation() = 0;
  virtual ScreenPoint CursorPosition() = 0;
  // Puts the pointer at this screen point (kept on the screen), as the user moving it would.
  virtual void MovePointer(ScreenPoint point) = 0;
  virtual ScreenRect ScreenSize() = 0;  // x and y are 0
  // The window under a screen point: the deepest visible window there; when it has a parent,
  // the smallest of it and its following (lower) visible siblings that contain the point.
  // 0 when there is none.
  virtual WindowHandle WindowFromPoint(ScreenPoint point) = 0;
  virtual std::string WindowTitle(WindowHandle window) = 0;  // UTF-8; empty when none
  // The windows the user sees as top-level ones, bottom of the stack first.
  virtual std::vector<WindowHandle> TopLevelWindows() = 0;
  // The window's outer rectangle on the screen: for a top-level that a window manager framed,
  // the frame's (title bar and borders included), which MoveWindowTo places.
  virtual std::optional<ScreenRect> WindowRect(WindowHandle window) = 0;
  // Screen position of the window's client point (0, 0).
  virtual std::optional<ScreenPoint> ClientOrigin(WindowHandle window) = 0;
  // The top-level window that holds this one (itself when it is top-level); 0 when gone.
  virtual WindowHandle RootOwner(WindowHandle window) = 0;
  // The clues of the top-level window holding this one; empty for a window that has gone.
  virtual WindowClues ReadWindowClues(WindowHandle window) = 0;
  // Moves the window so that its outer top-left corner lies at this screen point.
  virtual bool MoveWindowTo(WindowHandle window, ScreenPoint point) = 0;
  // As MoveWindowTo, but the outer top-left corner ends at the point exactly, also where a
  // window manager keeps every window partly on the screen: what it refuses is done without it.
  // For taking a window wholly off the screen and bringing it back.
  virtual bool MoveWindowExactly(WindowHandle window, ScreenPoint point) = 0;
  // Inverts four 3-pixel bands just inside the window's screen rectangle; a second call
  // with the same rectangle restores the screen. Does nothing for an empty or missing window.
  virtual void InvertFrame(WindowHandle window) = 0;
  // Asks the window and every window inside it to draw themselves again, so that nothing drawn
  // over them (an inverted frame whose window changed between two inversions) is left behind.
  virtual void Repaint(WindowHandle window) = 0;

  virtual std::unique_ptr<HotkeyRegistry> CreateHotkeys() = 0;
  // The hotkey modifiers (kHotkeyCtrl, kHotkeyShift, kHotkeyAlt) whose keys are down now, by
  // the user's hand or any program's.
  virtual int ModifierKeysDown() = 0;

  // What the screen shows; `region` (clipped to the screen) or the whole screen. Empty
  // when nothing of the region is on the screen.
  virtual Image CaptureScreen(std::optional<ScreenRect> region = std::nullopt) = 0;
};

}  // namespace qs
