/*
 * Opens a real X window for tests, paints it and records the key, button and motion events it
 * gets. The constructor waits for the first Expose and only then starts a reader thread, which
 * shares the connection with the test's own calls. From then on mutex_ guards the connection, the
 * list of fills and the list of events. The reader repaints on Expose and appends input to the
 * list, and tests look at copies of that list. The destructor ends the reader before it frees
 * anything on the server.
 */
#include "x11/test_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <stdexcept>

#include "x11/x11_test_env.h"

namespace qs::testing_x11 {

namespace {

// The root's _NET_ACTIVE_WINDOW, or None when no window manager keeps it.
Window ActiveWindow(Display* d) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  Window active = None;
  if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_ACTIVE_WINDOW", False), 0, 1, False, XA_WINDOW,
                         &type, &format, &count, &remaining, &data) == Success &&
      data != nullptr && format == 32 && count == 1) {
    // Xlib hands out format 32 data as an array of unsigned long, even where a long has 64 bits,
    // so the value is read as one.
    active = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
  }
  // Freed even when the type or count did not fit, since Xlib may have allocated it anyway.
  if (data != nullptr) XFree(data);
  return active;
}

constexpr long kInputMask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            ExposureMask | StructureNotifyMask;

}  // namespace

TestWindow::TestWindow(const std::string& display, int x, int y, int width, int height, std::uint32_t fill,
                       const std::string& title, int border)
    : display_(x11::OpenDisplay(display)) {
  if (!display_) throw std::runtime_error("no X connection");
  Display* d = display_.get();
  XSetWindowAttributes attributes{};
  // The colour is used directly as the pixel value, with no colour lookup, so it shows as meant
  // only on a visual whose pixels are laid out as 0xRRGGBB.
  attributes.background_pixel = fill;
  attributes.border_pixel = 0x808080;
  attributes.event_mask = kInputMask;
  window_ = XCreateWindow(d, DefaultRootWindow(d), x, y, static_cast<unsigned int>(width),
                          static_cast<unsigned int>(height), static_cast<unsigned int>(border), CopyFromParent,
                          InputOutput, CopyFromParent, CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
  XStoreName(d, window_, title.c_str());
  // XStoreName takes the title as plain Latin-1 bytes; this call takes it as UTF-8, which other
  // scripts need.
  Xutf8SetWMProperties(d, window_, title.c_str(), nullptr, nullptr, 0, nullptr, nullptr, nullptr);
  gc_ = XCreateGC(d, window_, 0, nullptr);
  XMapWindow(d, window_);
  XSync(d, False);
  // Mapped and painted once before the test goes on (a window manager maps it in its own time).
  XEvent exposed{};
  // No lock is needed yet, as the reader does not run. The check takes the Expose off the queue,
  // so the reader will not see it, and it is counted by hand below.
  if (!WaitFor([&] { return XCheckWindowEvent(d, window_, ExposureMask, &exposed) == True; }, 10000)) {
    throw std::runtime_error("the test window was not mapped within 10 s");
  }
  repaints_ = 1;
  // Started last, because the thread uses the window, the graphics context and the counter set
  // above.
  reader_ = std::thread([this] { ReadEvents(); });
}

// The reader is joined before the mutex is taken: it needs the mutex for each round, so joining
// under the lock could wait forever. It notices the stop flag after at most one 10 ms poll and the
// events still queued.
TestWindow::~TestWindow() {
  stop_ = true;
  reader_.join();
  std::lock_guard lock(mutex_);
  XFreeGC(display_.get(), gc_);
  XDestroyWindow(display_.get(), window_);
  XSync(display_.get(), False);
}

// Without a parent given, the child goes into the main window. Its events arrive on the same
// connection and carry the child's id in Received::window. The XSync makes sure the server has
// handled the requests before the handle is used elsewhere.
WindowHandle TestWindow::AddChild(int x, int y, int width, int height, std::uint32_t fill, Window parent) {
  std::lock_guard lock(mutex_);
  Display* d = display_.get();
  XSetWindowAttributes attributes{};
  attributes.background_pixel = fill;
  attributes.event_mask = kInputMask & ~StructureNotifyMask;
  const Window child = XCreateWindow(d, parent == None ? window_ : parent, x, y, static_cast<unsigned int>(width),
                                     static_cast<unsigned int>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                     CWBackPixel | CWEventMask, &attributes);
  XMapWindow(d, child);
  XSync(d, False);
  return static_cast<WindowHandle>(child);
}

void TestWindow::Fill(int x, int y, int width, int height, std::uint32_t rgb) {
  std::lock_guard lock(mutex_);
  // Remembered as well as drawn, because the server need not keep the content of a covered window:
  // the reader draws the whole list again on Expose.
  fills_.push_back({x, y, width, height, rgb});
  PaintLocked();
}

// The caller must hold mutex_. The fills are drawn in the order they were added, so a later one
// covers an earlier one.
void TestWindow::PaintLocked() {
  Display* d = display_.get();
  for (const FillRect& fill : fills_) {
    XSetForeground(d, gc_, fill.rgb);
    XFillRectangle(d, window_, gc_, fill.x, fill.y, static_cast<unsigned int>(fill.width),
                   static_cast<unsigned int>(fill.height));
  }
  XSync(d, False);
}

void TestWindow::Move(int x, int y) {
  std::lock_guard lock(mutex_);
  XMoveWindow(display_.get(), window_, x, y);
  XSync(display_.get(), False);
}

void TestWindow::Raise() {
  std::lock_guard lock(mutex_);
  XRaiseWindow(display_.get(), window_);
  XSync(display_.get(), False);
}

void TestWindow::Focus() {
  {
    // The lock ends with this block, since the wait below takes it anew for each look at the
    // active window.
    std::lock_guard lock(mutex_);
    XSetInputFocus(display_.get(), window_, RevertToParent, CurrentTime);
    XSync(display_.get(), False);
  }
  // Without a window manager nobody keeps the active window property, and the wait would only run
  // out.
  if (WindowManager().empty()) return;
  // A window manager takes the new focus as its active window in its own time; tests that
  // compare active windows start once it has.
  WaitFor([this] {
    std::lock_guard lock(mutex_);
    return ActiveWindow(display_.get()) == window_;
  });
}

void TestWindow::ReadEvents() {
  Display* d = display_.get();
  pollfd connection{ConnectionNumber(d), POLLIN, 0};
  while (!stop_) {
    // Polled without the lock, so other threads can use the connection meanwhile. The timeout
    // matters for more than stopping: an XSync elsewhere may already have read events into Xlib's
    // queue, which leaves the socket quiet, so the queue is looked at after each poll whatever it
    // returned.
    poll(&connection, 1, 10);
    std::lock_guard lock(mutex_);
    // XNextEvent blocks on an empty queue, and here it would do so while holding the mutex.
    while (XPending(d) > 0) {
      XEvent event{};
      XNextEvent(d, &event);
      Received received;
      received.type = event.type;
      // Tells events sent with XSendEvent from those the server made itself.
      received.synthetic = event.xany.send_event != 0;
      received.window = event.xany.window;
      switch (event.type) {
        case Expose:
          // One exposure can come as several events; count is the number still to follow, so
          // painting waits for the last. An Expose of a child counts here too.
          if (event.xexpose.count == 0) {
            PaintLocked();
            ++repaints_;
          }
          continue;
        case MappingNotify:
          // Xlib caches the keyboard mapping. Without the refresh, keys pressed after a remapping
          // would be looked up in the old one.
          XRefreshKeyboardMapping(&event.xmapping);
          continue;
        case x11::kKeyPressEvent:
        case x11::kKeyReleaseEvent: {
          char text[16];
          // Only the keysym is wanted, with the modifiers applied; the text is dropped.
          // base_keysym is the one in the key's first column, whatever modifiers are down.
          XLookupString(&event.xkey, text, sizeof text, &received.keysym, nullptr);
          received.keycode = static_cast<KeyCode>(event.xkey.keycode);
          received.base_keysym = XLookupKeysym(&event.xkey, 0);
          received.state = event.xkey.state;
          received.x = event.xkey.x;
          received.y = event.xkey.y;
          break;
        }
        case ButtonPress:
        case ButtonRelease:
          received.x = event.xbutton.x;
          received.y = event.xbutton.y;
          received.button = event.xbutton.button;
          received.state = event.xbutton.state;
          break;
        case MotionNotify:
          received.x = event.xmotion.x;
          received.y = event.xmotion.y;
          received.state = event.xmotion.state;
          break;
        default:
          // Structure events are selected by the mask too, but are not recorded.
          continue;
      }
      events_.push_back(received);
    }
  }
}

std::vector<Received> TestWindow::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

void TestWindow::ClearEvents() {
  std::lock_guard lock(mutex_);
  events_.clear();
}

bool TestWindow::WaitForEvents(const std::function<bool(const std::vector<Received>&)>& condition, int milliseconds) {
  // The condition works on a copy made by Events(), so it runs without the mutex and may call the
  // window's own methods.
  return WaitFor([&] { return condition(Events()); }, milliseconds);
}

std::u32string TestWindow::TypedText() const {
  std::u32string text;
  for (const Received& event : Events()) {
    // Releases carry a keysym as well and would double each character.
    if (event.type != x11::kKeyPressEvent) continue;
    const KeySym keysym = event.keysym;
    // Printable Latin-1 keysyms equal their code points. Others may be the code point plus
    // 0x01000000, so 0x01004E2D gives U+4E2D. Anything else, such as Return (0xFF0D), adds nothing
    // to the text.
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) {
      text.push_back(static_cast<char32_t>(keysym));
    } else if ((keysym & 0xFF000000u) == 0x01000000u) {
      text.push_back(static_cast<char32_t>(keysym & 0x00FFFFFFu));
    }
  }
  return text;
}

}  // namespace qs::testing_x11
