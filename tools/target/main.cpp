// The practice target: a plain Xlib window (no toolkit, so synthetic events are taken as real
// ones, as a game window takes them) that shows known colours and pictures and reports its input.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "event_json.h"
#include "keyboard_text.h"
#include "options.h"
#include "painter.h"
#include "scene.h"
#include "window.h"

namespace {

constexpr std::size_t kShownCharacters = 100;
// Shift, Lock, Control and Mod1 to Mod5 of an event's state; the rest are pointer buttons.
constexpr unsigned int kModifierBits =
    ShiftMask | LockMask | ControlMask | Mod1Mask | Mod2Mask | Mod3Mask | Mod4Mask | Mod5Mask;

// The server going away is one of the target's ordinary ends; the event lines are flushed already.
int OnConnectionLost(Display*) { std::exit(0); }

// A stray protocol error (a font or input-method request the server refuses) is not worth dying for.
int OnXError(Display* display, XErrorEvent* error) {
  char text[256];
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "target: X error: %s (request %d)\n", text, error->request_code);
  return 0;
}

// Xutf8 calls need an X-supported locale with UTF-8; the C locale of a bare test machine is not one.
void ChooseLocale() {
  const char* chosen = std::setlocale(LC_ALL, "");
  if (chosen == nullptr || !XSupportsLocale() || std::string(chosen) == "C" || std::string(chosen) == "POSIX") {
    if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr || !XSupportsLocale()) std::setlocale(LC_ALL, "C");
  }
  XSetLocaleModifiers("");
}

void DropLastCharacter(std::string& utf8) {
  while (!utf8.empty()) {
    const auto byte = static_cast<unsigned char>(utf8.back());
    utf8.pop_back();
    if ((byte & 0xC0) != 0x80) return;
  }
}

void KeepTail(std::string& utf8) {
  std::size_t characters = 0;
  for (const char c : utf8) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  while (characters-- > kShownCharacters) {
    std::size_t next = 1;
    while (next < utf8.size() && (static_cast<unsigned char>(utf8[next]) & 0xC0) == 0x80) ++next;
    utf8.erase(0, next);
  }
}

int BlockStopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  sigprocmask(SIG_BLOCK, &signals, nullptr);
  return signalfd(-1, &signals, SFD_CLOEXEC);
}

// Runs until the window is closed, a stop signal arrives or the connection ends; the objects that
// hold server resources are gone before the caller closes the display.
int RunWindow(Display* display, const target::Options& options, const qs::Image& scene, target::EventWriter& out,
              int signal_fd) {
  constexpr long kInputMask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
  const Window window = target::CreateTargetWindow(display, options, kInputMask | ExposureMask | StructureNotifyMask);
  target::KeyboardText keyboard(display, window);
  XSelectInput(display, window, kInputMask | ExposureMask | StructureNotifyMask | keyboard.ExtraEventMask());
  target::Painter painter(display, window, scene);
  if (!painter.Ok()) {
    std::cerr << "target: " << painter.Error() << "\n";
    XDestroyWindow(display, window);
    return 1;
  }
  const Atom wm_protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom wm_delete = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XMapWindow(display, window);
  XFlush(display);

  bool mapped = false;
  bool exposed = false;
  bool ready = false;
  std::string typed;
  for (bool running = true; running;) {
    if (XPending(display) == 0) {
      pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {signal_fd, POLLIN, 0}};
      poll(fds, signal_fd >= 0 ? 2 : 1, -1);
      if ((fds[1].revents & POLLIN) != 0) break;
      if (XPending(display) == 0) continue;  // a wake-up with nothing queued still lets Xlib notice a closed link
    }
    XEvent event;
    XNextEvent(display, &event);
    if (keyboard.Filter(event)) continue;
    const bool synthetic = event.xany.send_event != 0;
    target::JsonLine line;
    switch (event.type) {
      case MotionNotify:
        out.Write(
            line.Add("type", "motion").Add("x", event.xmotion.x).Add("y", event.xmotion.y).Add("synthetic", synthetic));
        break;
      case ButtonPress:
      case ButtonRelease:
        line.Add("type", event.type == ButtonPress ? "button-press" : "button-release")
            .Add("x", event.xbutton.x)
            .Add("y", event.xbutton.y)
            .Add("button", static_cast<long long>(event.xbutton.button))
            .Add("synthetic", synthetic);
        // Modifiers held with the click (a Ctrl+click is not a click), named only when there
        // are some, so that a plain click's line stays as it always was.
        if (const unsigned int held = event.xbutton.state & kModifierBits; held != 0) {
          line.Add("modifiers", static_cast<long long>(held));
        }
        out.Write(line);
        break;
      case KeyPress:
      case KeyRelease: {
        KeySym keysym = keyboard.Keysym(event.xkey);
        if (keysym == NoSymbol) {
          // Xlib can miss a map change that came while it was loading its keyboard description
          // (seen under heavy load after a first real key press); read this key's map afresh.
          XMappingEvent refresh{};
          refresh.type = MappingNotify;
          refresh.display = display;
          refresh.request = MappingKeyboard;
          refresh.first_keycode = static_cast<int>(event.xkey.keycode);
          refresh.count = 1;
          XRefreshKeyboardMapping(&refresh);
          keysym = keyboard.Keysym(event.xkey);
        }
        out.Write(line.Add("type", event.type == KeyPress ? "key-press" : "key-release")
                      .Add("keysym", target::KeysymName(keysym))
                      .Add("synthetic", synthetic));
        if (event.type == KeyRelease) break;
        const std::string text = keyboard.PressText(event.xkey);
        if (!text.empty()) {
          out.Write(target::JsonLine().Add("type", "text").Add("text", text).Add("synthetic", synthetic));
          typed += text;
          KeepTail(typed);
          painter.SetText(typed);
        } else if (keysym == XK_BackSpace && !typed.empty()) {
          DropLastCharacter(typed);
          painter.SetText(typed);
        }
        break;
      }
      case Expose:
        if (event.xexpose.count == 0) {
          painter.Repaint();
          exposed = true;
        }
        break;
      case MapNotify:
        mapped = true;
        break;
      case MappingNotify:
        // Senders remap spare keycodes to type characters the keyboard lacks; look them up afresh.
        XRefreshKeyboardMapping(&event.xmapping);
        break;
      case ClientMessage:
        if (event.xclient.message_type == wm_protocols && static_cast<Atom>(event.xclient.data.l[0]) == wm_delete) {
          running = false;
        }
        break;
      case DestroyNotify:
        running = false;
        break;
      default:
        break;
    }
    if (mapped && exposed && !ready) {
      XSync(display, False);  // drawn on the server before anyone is told to look
      out.Write(target::JsonLine().Add("type", "ready").Add("window", static_cast<long long>(window)));
      ready = true;
    }
  }
  XDestroyWindow(display, window);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const std::optional<target::Options> options = target::ParseOptions(argc, argv, &error);
  if (!options) {
    std::cerr << "target: " << error << "\nTry 'target --help'.\n";
    return 2;
  }
  if (options->help) {
    std::cout << target::UsageText();
    return 0;
  }
  const std::optional<qs::Image> scene = target::BuildScene(*options, &error);
  if (!scene) {
    std::cerr << "target: " << error << "\n";
    return 1;
  }
  const std::unique_ptr<target::EventWriter> writer = target::EventWriter::Open(options->events_file);
  if (!writer) {
    std::cerr << "target: cannot write " << options->events_file << "\n";
    return 1;
  }
  const int signal_fd = BlockStopSignals();

  ChooseLocale();
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::cerr << "target: cannot open the display '" << XDisplayName(nullptr) << "'\n";
    return 1;
  }
  XSetIOErrorHandler(OnConnectionLost);
  XSetErrorHandler(OnXError);

  const int status = RunWindow(display, *options, *scene, *writer, signal_fd);
  XCloseDisplay(display);
  return status;
}
