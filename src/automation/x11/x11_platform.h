#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "automation/platform_services.h"
#include "automation/x11/x11_binding.h"
#include "automation/x11/x11_capture.h"
#include "automation/x11/x11_connection.h"
#include "automation/x11/x11_keymap.h"

namespace qs::x11 {

// The desktop services of one X server. Its own calls share one connection under a mutex;
// every automation object and hotkey registry it creates opens a connection of its own.
class X11Platform : public PlatformServices {
 public:
  // Null when the server cannot be reached. "" means $DISPLAY.
  static std::shared_ptr<X11Platform> Connect(const std::string& display_name = "");
  // Releases every key and button the process still holds on the server and gives back the
  // keycodes typing lent.
  ~X11Platform() override;

  std::shared_ptr<AutomationPlugin> CreateAutomation() override;
  ScreenPoint CursorPosition() override;
  void MovePointer(ScreenPoint point) override;
  ScreenRect ScreenSize() override;
  WindowHandle WindowFromPoint(ScreenPoint point) override;
  std::string WindowTitle(WindowHandle window) override;
  std::vector<WindowHandle> TopLevelWindows() override;
  std::optional<ScreenRect> WindowRect(WindowHandle window) override;
  std::optional<ScreenPoint> ClientOrigin(WindowHandle window) override;
  WindowHandle RootOwner(WindowHandle window) override;
  WindowClues ReadWindowClues(WindowHandle window) override;
  bool MoveWindowTo(WindowHandle window, ScreenPoint point) override;
  bool MoveWindowExactly(WindowHandle window, ScreenPoint point) override;
  void InvertFrame(WindowHandle window) override;
  void Repaint(WindowHandle window) override;
  std::unique_ptr<HotkeyRegistry> CreateHotkeys() override;
  int ModifierKeysDown() override;
  Image CaptureScreen(std::optional<ScreenRect> region = std::nullopt) override;

  const std::string& DisplayName() const { return binding_->DisplayName(); }

 private:
  X11Platform(std::string display_name, DisplayPtr display);

  std::shared_ptr<X11Binding> binding_;
  std::shared_ptr<LentKeycodeRestorer> restorer_;
  std::mutex mutex_;
  DisplayPtr display_;
  Grabber grabber_;
};

}  // namespace qs::x11
