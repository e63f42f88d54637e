/*
 * Records which keys and buttons are down, per display string, and sends the matching releases on
 * request. The Note functions update the record under one process-wide mutex. The release
 * functions take their entries out under that mutex but send only after unlocking it, because the
 * input functions they call note each release here and would otherwise wait for a lock their own
 * thread holds. Taking the entries out first also keeps two threads from releasing the same press.
 */
#include "automation/x11/x11_pressed_inputs.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace qs::x11 {

namespace {

struct SentKey {
  Window window;
  KeyCode code;
  unsigned int state;
};

// Place and state of the press are kept so that the release event can be sent with the same ones.
struct SentButton {
  PointerEventPlace place;
  unsigned int state;
};

// Sets and maps hold a repeated press once, so a single release clears it. Sent keys are told
// apart by window as well as keycode: the same key can be down in two windows.
struct Pressed {
  std::set<KeyCode> keys;
  std::set<unsigned int> buttons;
  std::map<std::pair<Window, KeyCode>, unsigned int> sent_keys;  // state of the press
  std::map<unsigned int, SentButton> sent_buttons;               // by button
  bool Empty() const { return keys.empty() && buttons.empty() && sent_keys.empty() && sent_buttons.empty(); }
};

std::mutex& PressedMutex() {
  static std::mutex mutex;
  return mutex;
}

// By display string, guarded by PressedMutex.
std::map<std::string, Pressed>& PressedByServer() {
  static std::map<std::string, Pressed> pressed;
  return pressed;
}

// Copied into a string of its own, because Xlib's text belongs to the connection and the record
// may outlive that.
std::string ServerOf(Display* display) { return DisplayString(display); }

// Sends the releases of `pressed` through `display`.
void Release(Display* display, const Pressed& pressed) {
  for (const auto& [key, state] : pressed.sent_keys) SendKey(display, key.first, key.second, state, false);
  for (const auto& [button, sent] : pressed.sent_buttons) SendButton(display, sent.place, button, sent.state, false);
  for (KeyCode code : pressed.keys) FakeKey(display, code, false);
  for (unsigned int button : pressed.buttons) FakeButton(display, button, false);
  // Waits until the server has processed the releases; one caller closes its connection right
  // afterwards.
  XSync(display, False);
}

}  // namespace

void NotePressedKey(Display* display, KeyCode code, bool press) {
  std::lock_guard lock(PressedMutex());
  // Creates the server's record on first use, even for a release, so a record may exist with
  // nothing in it; the readers therefore test Empty as well.
  Pressed& pressed = PressedByServer()[ServerOf(display)];
  if (press) {
    pressed.keys.insert(code);
  } else {
    pressed.keys.erase(code);
  }
}

void NotePressedButton(Display* display, unsigned int button, bool press) {
  std::lock_guard lock(PressedMutex());
  Pressed& pressed = PressedByServer()[ServerOf(display)];
  if (press) {
    pressed.buttons.insert(button);
  } else {
    pressed.buttons.erase(button);
  }
}

void NoteSentKey(Display* display, Window window, KeyCode code, unsigned int state, bool press) {
  std::lock_guard lock(PressedMutex());
  Pressed& pressed = PressedByServer()[ServerOf(display)];
  if (press) {
    // A repeated press overwrites the state, so the release goes out with that of the latest one.
    pressed.sent_keys[{window, code}] = state;
  } else {
    pressed.sent_keys.erase({window, code});
  }
}

void NoteSentButton(Display* display, const PointerEventPlace& place, unsigned int button, unsigned int state,
                    bool press) {
  std::lock_guard lock(PressedMutex());
  Pressed& pressed = PressedByServer()[ServerOf(display)];
  if (press) {
    pressed.sent_buttons[button] = SentButton{place, state};
  } else {
    pressed.sent_buttons.erase(button);
  }
}

void ReleasePressedInputs(Display* display) {
  Pressed pressed;
  {
    std::lock_guard lock(PressedMutex());
    auto found = PressedByServer().find(ServerOf(display));
    if (found == PressedByServer().end()) return;
    pressed = std::move(found->second);
    PressedByServer().erase(found);
  }
  if (!pressed.Empty()) Release(display, pressed);
}

void ReleaseSentInputs(Display* display) {
  Pressed sent;
  {
    std::lock_guard lock(PressedMutex());
    auto found = PressedByServer().find(ServerOf(display));
    if (found == PressedByServer().end()) return;
    // Swapping with the empty maps of a new Pressed takes the sent inputs out and leaves the XTest
    // keys and buttons on record.
    sent.sent_keys.swap(found->second.sent_keys);
    sent.sent_buttons.swap(found->second.sent_buttons);
  }
  if (!sent.Empty()) Release(display, sent);
}

bool AnyPressedInputs(Display* display) {
  std::lock_guard lock(PressedMutex());
  auto found = PressedByServer().find(ServerOf(display));
  return found != PressedByServer().end() && !found->second.Empty();
}

void ReleasePressedInputsOnFreshConnections() {
  std::map<std::string, Pressed> all;
  {
    std::unique_lock lock(PressedMutex(), std::try_to_lock);
    if (!lock.owns_lock()) return;
    // Empties the shared record in one step. The loop below then walks a map that no other thread
    // sees and that the notes made during Release cannot alter.
    all.swap(PressedByServer());
  }
  for (const auto& [server, pressed] : all) {
    if (pressed.Empty()) continue;
    // One attempt: a server that is gone refuses at once.
    Display* fresh = XOpenDisplay(server.c_str());
    // An unreachable server costs only its own releases; the others still get theirs.
    if (fresh == nullptr) continue;
    Release(fresh, pressed);
    XCloseDisplay(fresh);
  }
}

}  // namespace qs::x11
