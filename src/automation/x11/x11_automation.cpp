/*
 * Carries out automation calls on an X display, either as faked input that acts like the user's
 * own or as events sent to the bound window. Public methods take mutex_, and the helpers ending in
 * Locked expect it to be held. An input call reads the current binding, whose mouse or keyboard
 * kind picks the route. MoveTo leaves its point in remembered_point_ for later sent clicks, and
 * sent buttons and modifiers are noted in the binding so that the next events carry them. Without
 * a display, input and window calls return 0.
 */
#include "automation/x11/x11_automation.h"

#include <X11/keysym.h>

#include <cstdint>

#include "automation/x11/x11_coordinates.h"
#include "automation/x11/x11_input.h"
#include "automation/x11/x11_keymap.h"
#include "automation/x11/x11_keys.h"
#include "automation/x11/x11_pressed_inputs.h"
#include "automation/x11/x11_typing.h"
#include "automation/x11/x11_windows.h"

namespace qs::x11 {

namespace {

// Other buttons have no mask here and give 0, so they add nothing to the held state.
unsigned int ButtonMask(unsigned int button) { return button == 1 ? Button1Mask : button == 3 ? Button3Mask : 0; }

// The modifier a key down holds for the synthetic key modes.
unsigned int ModifierMaskOf(KeySym keysym) {
  // The left and right key of a pair share one mask. Any other key gives 0 and leaves the modifier
  // state of later events as it was.
  switch (keysym) {
    case XK_Shift_L:
    case XK_Shift_R:
      return ShiftMask;
    case XK_Control_L:
    case XK_Control_R:
      return ControlMask;
    case XK_Alt_L:
    case XK_Alt_R:
      return Mod1Mask;
    default:
      return 0;
  }
}

// Tells the two mouse routes apart: true for the kinds that send events to a window, false for
// those that move and click the real pointer.
bool SendsMouse(MouseKind kind) {
  return kind == MouseKind::kSendToDeepest || kind == MouseKind::kSendToWindow ||
         kind == MouseKind::kSendToDeepestMoving;
}

}  // namespace

X11Automation::X11Automation(std::shared_ptr<X11Binding> binding, std::shared_ptr<LentKeycodeRestorer> restorer,
                             DisplayPtr display)
    : binding_(std::move(binding)), restorer_(std::move(restorer)), display_(std::move(display)) {
  // The key mapper and the grabber exist only together with a display, so code must check display_
  // before it uses keys_.
  if (display_) {
    keys_ = std::make_unique<KeyMapper>(display_.get());
    grabber_ = std::make_unique<Grabber>(display_.get());
  }
}

X11Automation::~X11Automation() {
  grabber_.reset();  // its shared memory is detached on the connection, before that closes
  // The key mapper was given the same raw display pointer, so it goes here as well, while display_
  // is still held.
  keys_.reset();
}

int X11Automation::BindWindow(WindowHandle hwnd, const std::string& display, const std::string& mouse,
                              const std::string& keyboard, int /*mode*/) {
  const std::optional<DisplayKind> display_kind = DisplayKindOf(display);
  const std::optional<MouseKind> mouse_kind = MouseKindOf(mouse);
  const std::optional<KeyboardKind> keyboard_kind = KeyboardKindOf(keyboard);
  std::lock_guard lock(mutex_);
  // An unknown mode name or a missing window fails here, before anything has changed, so the
  // earlier binding stays in force.
  if (!display_ || !display_kind || !mouse_kind || !keyboard_kind || !WindowExists(display_.get(), hwnd)) return 0;
  // The point was relative to the window bound before and would put a click in the wrong place in
  // the new one.
  remembered_point_.reset();
  return binding_->Bind(hwnd, *display_kind, *mouse_kind, *keyboard_kind) ? 1 : 0;
}

// Returns 1 even when nothing was bound or there is no display.
int X11Automation::UnBindWindow() {
  std::lock_guard lock(mutex_);
  if (display_) ReleaseSentInputs(display_.get());
  binding_->Unbind();
  remembered_point_.reset();
  restorer_->Schedule();  // in the background: loaded receivers may not have read the last keys yet
  return 1;
}

int X11Automation::GetWindowState(WindowHandle hwnd, int query) {
  std::lock_guard lock(mutex_);
  if (!display_) return 0;
  Display* d = display_.get();
  switch (query) {
    case 0:
      return WindowExists(d, hwnd) ? 1 : 0;
    case 1:
      return IsActive(d, hwnd) ? 1 : 0;
    case 2: {
      const std::optional<WindowPlace> place = PlaceOf(d, hwnd);
      // A window that exists but is not viewable counts as not visible, and so does one whose
      // place cannot be read.
      return place && place->viewable ? 1 : 0;
    }
    case 3:
      return IsMinimized(d, hwnd) ? 1 : 0;
    default:
      return 0;
  }
}

int X11Automation::SetWindowState(WindowHandle hwnd, int state) {
  std::lock_guard lock(mutex_);
  if (!display_) return 0;
  switch (state) {
    case 1:
      return Activate(display_.get(), hwnd) ? 1 : 0;
    case 2:
      return Minimize(display_.get(), hwnd) ? 1 : 0;
    case 5:
      return Restore(display_.get(), hwnd) ? 1 : 0;
    default:
      return 0;
  }
}

int X11Automation::MoveWindow(WindowHandle hwnd, int x, int y) {
  std::lock_guard lock(mutex_);
  return display_ && MoveWindowTo(display_.get(), hwnd, x, y) ? 1 : 0;
}

int X11Automation::GetClientSize(WindowHandle hwnd, int& width, int& height) {
  std::lock_guard lock(mutex_);
  const std::optional<WindowPlace> place = display_ ? PlaceOf(display_.get(), hwnd) : std::nullopt;
  // Both outputs are written on failure too, as 0, so the caller does not go on with old values.
  width = place ? place->width : 0;
  height = place ? place->height : 0;
  return place ? 1 : 0;
}

int X11Automation::GetClientRect(WindowHandle hwnd, int& x1, int& y1, int& x2, int& y2) {
  std::lock_guard lock(mutex_);
  const std::optional<WindowPlace> place = display_ ? PlaceOf(display_.get(), hwnd) : std::nullopt;
  const WindowPlace p = place.value_or(WindowPlace{});
  x1 = p.client_x;
  y1 = p.client_y;
  // The far corner is one past the last pixel: a client area at x 100 with width 800 gives x2 900,
  // and its last column is 899.
  x2 = p.client_x + p.width;
  y2 = p.client_y + p.height;
  return place ? 1 : 0;
}

std::optional<ScreenPoint> X11Automation::ScreenPointOfLocked(const BindingState& state, int x, int y) {
  // While unbound the coordinates are screen coordinates already. Otherwise the window's place is
  // read on each call, so a window that has moved since the binding is still hit.
  if (state.window == None) return ScreenPoint{ProtocolCoordinate(x), ProtocolCoordinate(y)};
  const std::optional<WindowPlace> place = PlaceOf(display_.get(), state.window);
  if (!place) return std::nullopt;
  // Added in 64 bits, because a script may pass any int: 100 + 2147483647 would overflow before
  // ProtocolCoordinate gets to see it.
  return ScreenPoint{ProtocolCoordinate(std::int64_t{place->client_x} + x),
                     ProtocolCoordinate(std::int64_t{place->client_y} + y)};
}

void X11Automation::ActivateIfNeededLocked(Window window) {
  // An active window is left alone, and None, the unbound state, is skipped, so callers need not
  // test for either.
  if (window != None && !IsActive(display_.get(), window)) Activate(display_.get(), window);
}

int X11Automation::MoveTo(int x, int y) {
  std::lock_guard lock(mutex_);
  if (!display_) return 0;
  const BindingState state = binding_->Current();
  if (state.window != None && SendsMouse(state.mouse)) {
    // Remembered before the window is checked, and in the converted form, so later clicks use the
    // same point as this motion.
    remembered_point_ = ScreenPoint{ProtocolCoordinate(x), ProtocolCoordinate(y)};
    x = remembered_point_->x;
    y = remembered_point_->y;
    if (!WindowExists(display_.get(), state.window)) return 0;
    PointerEventPlace target = DeepestAt(display_.get(), state.window, x, y);
    if (state.mouse == MouseKind::kSendToWindow) {
      // This kind addresses the bound window itself, not a child under the point. The event takes
      // the client coordinates as given and keeps the root coordinates that DeepestAt worked out.
      target = PointerEventPlace{state.window, x, y, target.root_x, target.root_y};
    }
    // The held buttons go along, so a move between LeftDown and LeftUp reaches the receiver as a
    // drag.
    SendMotion(display_.get(), target, state.held_buttons);
    return 1;
  }
  const std::optional<ScreenPoint> screen = ScreenPointOfLocked(state, x, y);
  if (!screen) return 0;
  if (state.mouse == MouseKind::kActivateOnMove || state.mouse == MouseKind::kActivateOnEveryAction) {
    // Activation comes before the motion, so the window is asked to the front before the pointer
    // arrives over it.
    ActivateIfNeededLocked(state.window);
  }
  FakeMotion(display_.get(), screen->x, screen->y);
  XSync(display_.get(), False);
  return 1;
}

int X11Automation::ButtonLocked(unsigned int button, bool press) {
  if (!display_) return 0;
  const BindingState state = binding_->Current();
  // The faked route clicks wherever the real pointer is and ignores remembered_point_. It does not
  // wait for the server; the public methods do that once through SyncedLocked.
  if (state.window == None || !SendsMouse(state.mouse)) {
    if (state.mouse == MouseKind::kActivateOnEveryAction) ActivateIfNeededLocked(state.window);
    FakeButton(display_.get(), button, press);
    return 1;
  }
  if (!WindowExists(display_.get(), state.window)) return 0;
  ScreenPoint point{0, 0};
  if (remembered_point_) {
    point = *remembered_point_;
  } else if (const std::optional<WindowPlace> place = PlaceOf(display_.get(), state.window)) {
    // No MoveTo yet: where the real pointer is, relative to the window.
    Window root = None;
    Window child = None;
    int root_x = 0;
    int root_y = 0;
    int win_x = 0;
    int win_y = 0;
    unsigned int mask = 0;
    // The query fails when the pointer is on another screen, and the point then stays at (0, 0),
    // the window's client corner.
    if (XQueryPointer(display_.get(), DefaultRootWindow(display_.get()), &root, &child, &root_x, &root_y, &win_x,
                      &win_y, &mask)) {
      // Turns root coordinates into client ones: pointer x 500 over a client area starting at 420
      // gives 80.
      point = {ProtocolCoordinate(std::int64_t{root_x} - place->client_x),
               ProtocolCoordinate(std::int64_t{root_y} - place->client_y)};
    }
  }
  PointerEventPlace target = DeepestAt(display_.get(), state.window, point.x, point.y);
  if (state.mouse == MouseKind::kSendToWindow) {
    target = PointerEventPlace{state.window, point.x, point.y, target.root_x, target.root_y};
  }
  // This kind gets a motion to the same spot ahead of each press and release.
  if (state.mouse == MouseKind::kSendToDeepestMoving) SendMotion(display_.get(), target, state.held_buttons);
  // The state field of an X button event describes the moment before the event. In a lone left
  // click the press carries no button and the release carries Button1Mask, because the press has
  // been noted in the binding by then.
  SendButton(display_.get(), target, button, state.held_buttons | state.held_modifiers, press);
  const unsigned int mask = ButtonMask(button);
  binding_->UpdateHeld(press ? mask : 0, press ? 0 : mask, 0, 0);
  return 1;
}

int X11Automation::ClickLocked(unsigned int button) {
  const int pressed = ButtonLocked(button, true);
  // The release goes out even if the press failed, so a button is not left down. Each half reads
  // the binding anew, which is how the release sees the button that the press noted.
  const int released = ButtonLocked(button, false);
  return pressed != 0 && released != 0 ? 1 : 0;
}

// Once per call: when it returns, the server has acted on its events, so what the script does
// next (on this connection or another, or another program) comes after them.
int X11Automation::SyncedLocked(int result) {
  if (display_) XSync(display_.get(), False);
  return result;
}

int X11Automation::LeftClick() {
  std::lock_guard lock(mutex_);
  return SyncedLocked(ClickLocked(1));
}

int X11Automation::LeftDoubleClick() {
  std::lock_guard lock(mutex_);
  const int first = ClickLocked(1);
  // The second click is made whatever the first returned. Both run under one lock, so no other
  // call on this object gets between them, and one sync at the end covers them.
  const int second = ClickLocked(1);
  return SyncedLocked(first != 0 && second != 0 ? 1 : 0);
}

int X11Automation::LeftDown() {
  std::lock_guard lock(mutex_);
  return SyncedLocked(ButtonLocked(1, true));
}

int X11Automation::LeftUp() {
  std::lock_guard lock(mutex_);
  return SyncedLocked(ButtonLocked(1, false));
}

int X11Automation::RightClick() {
  std::lock_guard lock(mutex_);
  return SyncedLocked(ClickLocked(3));
}

int X11Automation::RightDown() {
  std::lock_guard lock(mutex_);
  return SyncedLocked(ButtonLocked(3, true));
}

int X11Automation::RightUp() {
  std::lock_guard lock(mutex_);
  return SyncedLocked(ButtonLocked(3, false));
}

// press and release: a key press; only press: a key down; only release: a key up.
int X11Automation::KeyLocked(int vk, bool press, bool release) {
  if (!display_) return 0;
  const KeySym keysym = KeysymOfVirtualKey(vk);
  if (keysym == NoSymbol) return 0;
  Display* d = display_.get();
  const BindingState state = binding_->Current();
  KeyMapper& mapper = *keys_;
  mapper.Refresh();
  std::optional<KeyStroke> stroke = mapper.Stroke(keysym);
  // A key this keyboard lacks is lent a spare keycode for one press; it cannot stay held. The
  // lending ends (and the keycode's last use is noted) when the call does.
  struct EndLending {
    KeyMapper& mapper;
    // Runs on every return below, including the failing ones. On success that is after XSync, so
    // the server has handled the press before the keycode is given back.
    ~EndLending() { mapper.Release(); }
  } end_lending{mapper};
  // Borrowing is tried only for a full press, so KeyDown and KeyUp return 0 for a key that the
  // keyboard lacks.
  if (!stroke && press && release && mapper.Borrow({keysym})) stroke = mapper.Stroke(keysym);
  if (!stroke) return 0;
  if (state.window != None && state.keyboard == KeyboardKind::kSendToWindow) {
    if (!WindowExists(d, state.window)) return 0;
    const unsigned int modifier = ModifierMaskOf(keysym);
    if (press) {
      // A key event also carries the state from before it: pressing Shift sends a state without
      // ShiftMask. Modifiers held by an earlier KeyDown are included, so Control down followed by
      // another key arrives as a combination.
      SendKey(d, state.window, stroke->code, state.held_modifiers | state.held_buttons, true);
      binding_->UpdateHeld(0, 0, modifier, 0);
    }
    if (release) {
      // state was copied before the press, so UpdateHeld above does not show in it. The modifier
      // is added by hand: the release in a full press of Shift carries ShiftMask, as it would from
      // a real keyboard.
      const unsigned int held = press ? state.held_modifiers | modifier : state.held_modifiers;
      SendKey(d, state.window, stroke->code, held | state.held_buttons, false);
      binding_->UpdateHeld(0, 0, 0, modifier);
    }
  } else {
    // This branch also serves the unbound state, where there is no window to activate and the key
    // goes to whatever has the focus.
    if (state.keyboard == KeyboardKind::kActivateFirst) ActivateIfNeededLocked(state.window);
    if (press) FakeKey(d, stroke->code, true);
    if (release) FakeKey(d, stroke->code, false);
  }
  XSync(d, False);
  return 1;
}

int X11Automation::KeyPress(int vk) {
  std::lock_guard lock(mutex_);
  return KeyLocked(vk, true, true);
}

int X11Automation::KeyDown(int vk) {
  std::lock_guard lock(mutex_);
  return KeyLocked(vk, true, false);
}

int X11Automation::KeyUp(int vk) {
  std::lock_guard lock(mutex_);
  return KeyLocked(vk, false, true);
}

int X11Automation::SendString(WindowHandle hwnd, const std::string& text) {
  std::lock_guard lock(mutex_);
  if (!display_ || !WindowExists(display_.get(), hwnd)) return 0;
  // Types into the window named by the caller, whatever window is bound, and leaves the focus
  // alone.
  return TypeKeysyms(display_.get(), *keys_, hwnd, KeysymsOfText(text), TypingRoute::kSendEvent) ? 1 : 0;
}

int X11Automation::SendString2(WindowHandle hwnd, const std::string& text) {
  std::lock_guard lock(mutex_);
  if (!display_ || !WindowExists(display_.get(), hwnd)) return 0;
  Display* d = display_.get();
  Window focus = None;
  int revert = 0;
  XGetInputFocus(d, &focus, &revert);
  // Keys typed through XTest go to the window with the focus, not to a window named in the event,
  // so hwnd is activated first unless it already has it.
  if (focus != hwnd) Activate(d, hwnd);
  return TypeKeysyms(d, *keys_, hwnd, KeysymsOfText(text), TypingRoute::kXTest) ? 1 : 0;
}

}  // namespace qs::x11
