#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "automation/automation_plugin.h"
#include "automation/platform_services.h"

namespace qs {

struct SimRect {
  int x = 0;  // screen position of the client area
  int y = 0;
  int width = 0;
  int height = 0;
};

struct SimWindow {
  WindowHandle id = 0;
  std::string title;
  SimRect rect;
  WindowHandle parent = 0;  // 0 for a top-level window
  bool visible = true;
  bool minimized = false;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row, width * height
  // Display modes that cannot read this window's own contents (see SetScreenOnlyModes).
  std::set<std::string> screen_only_modes;
  WindowClues clues;  // given by the test, as a real program's toolkit would set them
};

enum class SimInputKind {
  PointerMove,  // x, y: client coordinates of `window` (screen coordinates when it is 0)
  ButtonDown,   // button 1 left, 3 right
  ButtonUp,
  KeyDown,  // code: virtual-key code
  KeyUp,
  Text,  // text typed into `window`
  Activate,
};
inline constexpr std::size_t kSimInputKinds = 7;

// One input the desktop received. `window` is the window the input went to (the bound
// window for background modes, the window under the pointer or with the focus otherwise),
// `via` names the automation call that produced it ("SendString", "SendString2", ...).
struct SimInput {
  SimInputKind kind = SimInputKind::PointerMove;
  int x = 0;
  int y = 0;
  int button = 0;
  int code = 0;
  std::string text;
  WindowHandle window = 0;
  std::string via;

  bool operator==(const SimInput&) const = default;
};

// A virtual desktop for tests and dry runs: windows with pixels, a pointer, the focus, the
// current binding and the record of the inputs it received (the latest kKeptInputs of them,
// and a count of all). All members are thread-safe.
class SimulatedDesktop : public PlatformServices, public std::enable_shared_from_this<SimulatedDesktop> {
 public:
  SimulatedDesktop(int screen_width = 1920, int screen_height = 1080);

  // Adds a window filled with `fill`; returns its id (ids start at 0x1000001).
  WindowHandle AddWindow(const std::string& title, SimRect rect, std::uint32_t fill = 0xFFFFFF,
                         WindowHandle parent = 0);
  void RemoveWindow(WindowHandle id);
  void SetPixel(WindowHandle id, int x, int y, std::uint32_t colour);  // client coordinates
  void FillRect(WindowHandle id, int x, int y, int width, int height, std::uint32_t colour);
  std::optional<SimWindow> Window(WindowHandle id) const;
  // Bound in one of these display modes, the pixel calls read this window as the screen shows
  // it (covered parts the cover, parts off the screen black), as a game whose drawing one capture
  // method does not reach. By default every mode reads the window's own pixels.
  void SetScreenOnlyModes(WindowHandle id, std::set<std::string> display_modes);
  // What the window tells of its maker (ReadWindowClues reads it from its top-level window).
  void SetClues(WindowHandle id, WindowClues clues);

  ScreenPoint Pointer() const;
  void SetPointer(ScreenPoint point);
  WindowHandle Focus() const;

  // An endless dry run sends inputs without end; the record keeps the latest ones only.
  static constexpr std::size_t kKeptInputs = 10000;
  // The latest inputs (at most kKeptInputs), oldest first.
  std::vector<SimInput> Inputs() const;
  // All inputs received since the desktop was made or the record cleared, and those of one kind.
  std::uint64_t InputCount() const;
  std::uint64_t InputCount(SimInputKind kind) const;
  void ClearInputs();
  // Keys and buttons currently held down (codes, and buttons as -1 left, -3 right).
  std::set<int> HeldKeys() const;
  std::set<int> HeldButtons() const;

  // How often automation objects of this desktop read pixels (each GetColor, search, capture
  // or held frame that read afresh): what a capture of the real screen would cost.
  std::uint64_t PixelReads() const;

  // From now on, acts as a window manager that keeps part of every top-level window on the
  // screen: a move (MoveWindowTo, the automation's MoveWindow) that would take more than nine
  // tenths of the window's width or height past an edge stops there, as openbox's does.
  // MoveWindowExactly goes all the way.
  void KeepWindowsOnScreen(bool keep);

  // The binding every automation object of this desktop acts on (0 = unbound).
  WindowHandle BoundWindow() const;

  // Windows whose inverted frame is currently shown (InvertFrame toggles).
  std::set<WindowHandle> FramedWindows() const;
  // How often a window was asked to draw itself again.
  int RepaintCount(WindowHandle window) const;
  // A key combination pressed on the desktop: queued for the hotkey registry holding it.
  // False when nobody holds it.
  bool PressHotkey(int modifiers, int vk);
  // The modifier keys the user holds (hotkey modifier flags), as ModifierKeysDown reports them.
  void SetModifierKeysDown(int modifiers);

  // PlatformServices
  std::shared_ptr<AutomationPlugin> CreateAutomation() override;
  ScreenPoint CursorPosition() override { return Pointer(); }
  void MovePointer(ScreenPoint point) override;
  ScreenRect ScreenSize() override { return {0, 0, screen_width_, screen_height_}; }
  WindowHandle WindowFromPoint(ScreenPoint point) override;
  std::vector<WindowHandle> TopLevelWindows() override;
  std::string WindowTitle(WindowHandle window) override;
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

 private:
  friend class SimAutomation;
  struct Binding {
    WindowHandle window = 0;
    std::string display, mouse, keyboard;
  };

  friend class SimHotkeyRegistry;
  struct HotkeyHolder {
    const void* owner = nullptr;
    int id = 0;
  };

  void Record(SimInput input);
  const SimWindow* FindLocked(WindowHandle id) const;
  SimWindow* FindLocked(WindowHandle id);
  // Moves the window (and its children with it) to the point, or as near as the simulated
  // window manager lets it when `managed`; false when there is no such window.
  bool MoveLocked(WindowHandle id, ScreenPoint point, bool managed);

  mutable std::mutex mutex_;
  int screen_width_;
  int screen_height_;
  WindowHandle next_id_ = 0x1000001;
  std::vector<SimWindow> windows_;  // stacking order, bottom first
  ScreenPoint pointer_;
  WindowHandle focus_ = 0;
  Binding binding_;
  std::deque<SimInput> inputs_;  // the latest kKeptInputs
  std::array<std::uint64_t, kSimInputKinds> input_counts_{};
  std::uint64_t pixel_reads_ = 0;
  bool keep_on_screen_ = false;
  std::set<int> held_keys_;
  std::set<int> held_buttons_;
  std::set<WindowHandle> framed_;
  std::map<WindowHandle, int> repaints_;
  std::map<std::pair<int, int>, HotkeyHolder> hotkeys_;     // (modifiers, vk) -> holder
  std::map<const void*, std::vector<int>> hotkey_presses_;  // per registry, oldest first
  int modifier_keys_down_ = 0;
};

}  // namespace qs
