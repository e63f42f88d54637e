#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "automation/x11/x11_connection.h"
#include "automation/x11/x11_xlib.h"

namespace qs::x11 {

enum class DisplayKind { kScreen, kWindowContents };
enum class MouseKind {
  kReal,                  // "normal": XTest on the real pointer
  kSendToDeepest,         // "windows": events to the deepest child under the point
  kSendToWindow,          // "windows2": events to the bound window itself
  kSendToDeepestMoving,   // "windows3": as "windows", with a motion event before each button
  kActivateOnMove,        // "dx": activate when not active at each MoveTo, then XTest
  kActivateOnEveryAction  // "dx2": as "dx", and also before each button action
};
enum class KeyboardKind {
  kReal,          // "normal": XTest to the focus
  kSendToWindow,  // "windows": key events sent to the bound window
  kActivateFirst  // "dx": activate when not active, then XTest
};

std::optional<DisplayKind> DisplayKindOf(const std::string& text);
std::optional<MouseKind> MouseKindOf(const std::string& text);
std::optional<KeyboardKind> KeyboardKindOf(const std::string& text);

// What the current binding is, as one thread sees it at one moment.
struct BindingState {
  Window window = None;
  DisplayKind display = DisplayKind::kScreen;
  MouseKind mouse = MouseKind::kReal;
  KeyboardKind keyboard = KeyboardKind::kReal;
  unsigned int held_buttons = 0;    // Button1Mask ... of synthetic presses not yet released
  unsigned int held_modifiers = 0;  // ShiftMask, ControlMask, Mod1Mask of synthetic key downs
};

// The one binding of the process that every automation object of a platform acts on. For a
// window-contents display it redirects the window with Composite on a connection of its own,
// kept open while bound: the redirection lasts as long as that connection.
class X11Binding {
 public:
  explicit X11Binding(std::string display_name) : display_name_(std::move(display_name)) {}

  const std::string& DisplayName() const { return display_name_; }
  bool Bind(Window window, DisplayKind display, MouseKind mouse, KeyboardKind keyboard);
  void Unbind();
  BindingState Current() const;
  // Held buttons and modifiers of the synthetic modes change as events are sent.
  void UpdateHeld(unsigned int buttons_set, unsigned int buttons_cleared, unsigned int modifiers_set,
                  unsigned int modifiers_cleared);

 private:
  void UnbindLocked();

  const std::string display_name_;
  mutable std::mutex mutex_;
  BindingState state_;
  DisplayPtr redirect_connection_;
};

}  // namespace qs::x11
