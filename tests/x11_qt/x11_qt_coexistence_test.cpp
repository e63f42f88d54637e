// The X11 backend in one process with a Qt application on the same display, as in the GUI:
// Qt's xcb platform installs Xlib error handlers of its own when it connects, and the backend's
// error traps must still see the errors of its own connections after that.
// clang-format off
#include <gtest/gtest.h>
#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include "x11/x11_fixture.h"  // Xlib after Qt: its macros (None, Bool, Status) clash with Qt's names
// clang-format on

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "automation/x11/x11_connection.h"

// Read by ThreadSanitizer only. The distribution's Qt is not built with it: Qt's wait conditions,
// its D-Bus thread and GLib's event loop synchronise through atomics the sanitizer cannot see,
// so it reports races and lock orders inside those libraries that are not there. Each entry
// names one of them; reports in our own code stay on.
extern "C" const char* __tsan_default_suppressions() {
  return "race:libQt6Core.so.6\n"
         "race:libQt6Gui.so.6\n"
         "race:libQt6DBus.so.6\n"
         "race:libQt6XcbQpa.so.6\n"
         "race:libdbus-1.so.3\n"
         "race:libglib-2.0.so.0\n"
         "deadlock:libdbus-1.so.3\n"
         "deadlock:libQt6Core.so.6\n";
}

namespace qs::testing_x11 {
namespace {

// One Qt application for the whole program, made once the test server runs and gone before it
// stops. QINGSUO_QT_FIRST=1 connects Qt before the backend (the GUI's order); otherwise the
// backend connects first and Qt's handlers replace what the backend installed process-wide.
class QtBesideTheBackendTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (TestDisplayName().empty()) return;
    const bool qt_first = std::getenv("QINGSUO_QT_FIRST") != nullptr;
    if (!qt_first) platform_ = x11::X11Platform::Connect(TestDisplayName());
    runtime_dir_ = std::filesystem::temp_directory_path() / ("qingsuo-qt-" + std::to_string(getpid()));
    std::filesystem::create_directories(runtime_dir_);
    std::filesystem::permissions(runtime_dir_, std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime_dir_.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("DISPLAY", TestDisplayName().c_str(), 1);
    app_ = new QApplication(argc_, argv_);
    widget_ = new QWidget;
    widget_->resize(200, 100);
    widget_->show();
    WaitFor([] {
      QCoreApplication::processEvents();
      return widget_->windowHandle() != nullptr && widget_->windowHandle()->isExposed();
    });
    if (qt_first) platform_ = x11::X11Platform::Connect(TestDisplayName());
  }
  static void TearDownTestSuite() {
    delete widget_;
    delete app_;  // before the server goes away: Qt ends the process when its connection breaks
    platform_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(runtime_dir_, ignored);
  }
  void SetUp() override {
    QS_REQUIRE_DISPLAY();
    ASSERT_NE(platform_, nullptr);
    ASSERT_TRUE(widget_->windowHandle()->isExposed()) << "Qt did not show its window";
  }

  static inline int argc_ = 1;
  static inline char arg0_[] = "x11_qt_tests";
  static inline char* argv_[] = {arg0_, nullptr};
  static inline std::filesystem::path runtime_dir_;
  static inline QApplication* app_ = nullptr;
  static inline QWidget* widget_ = nullptr;
  static inline std::shared_ptr<x11::X11Platform> platform_;
};

// The failure comes only through an X error (BadAccess): a trap that reads "no error" would
// count the combination as registered.
TEST_F(QtBesideTheBackendTest, ACombinationHeldByAnotherClientStillFails) {
  std::unique_ptr<HotkeyRegistry> first = platform_->CreateHotkeys();
  std::unique_ptr<HotkeyRegistry> second = platform_->CreateHotkeys();
  ASSERT_TRUE(first->Register(1, kHotkeyCtrl, 0x78));
  EXPECT_FALSE(second->Register(1, kHotkeyCtrl, 0x78));
  first->Unregister(1);
  EXPECT_TRUE(second->Register(1, kHotkeyCtrl, 0x78));
}

// A window that vanishes between a call's first look at it and its request (move, map, raise,
// events sent to it) is noticed only through the X error of that request, which a trap on the
// backend's connection must see. The calls themselves then report failure.
TEST_F(QtBesideTheBackendTest, CallsOnAWindowThatHasGoneStillFail) {
  auto window = std::make_unique<TestWindow>(TestDisplayName(), 100, 100, 200, 200, 0x123456);
  const WindowHandle id = window->Id();
  std::shared_ptr<AutomationPlugin> plugin = platform_->CreateAutomation();
  ASSERT_EQ(plugin->MoveWindow(id, 10, 10), 1);
  window.reset();

  x11::DisplayPtr ours = x11::OpenDisplay(TestDisplayName());
  ASSERT_NE(ours, nullptr);
  Display* d = ours.get();
  struct Request {
    const char* name;
    void (*make)(Display*, Window);
  };
  const Request requests[] = {
      {"move", [](Display* display, Window gone) { XMoveWindow(display, gone, 0, 0); }},
      {"map and raise", [](Display* display, Window gone) { XMapRaised(display, gone); }},
      {"send an event",
       [](Display* display, Window gone) {
         XEvent event{};
         event.xclient.type = ClientMessage;
         event.xclient.window = gone;
         event.xclient.format = 32;
         XSendEvent(display, gone, False, NoEventMask, &event);
       }},
  };
  for (const Request& request : requests) {
    SCOPED_TRACE(request.name);
    x11::ErrorTrap trap(d);
    request.make(d, id);
    EXPECT_EQ(trap.Check(), BadWindow);
  }

  EXPECT_EQ(plugin->MoveWindow(id, 0, 0), 0);
  EXPECT_EQ(plugin->SetWindowState(id, 1), 0);
  EXPECT_EQ(plugin->GetWindowState(id, 0), 0);
  int width = 7;
  int height = 7;
  EXPECT_EQ(plugin->GetClientSize(id, width, height), 0);
  EXPECT_FALSE(platform_->WindowRect(id));
}

// An error on Qt's own connection is Qt's affair: it neither ends the process nor turns up in a
// trap open on a connection of the backend at the same time.
TEST_F(QtBesideTheBackendTest, AnErrorOnQtsConnectionStaysWithQt) {
  auto* x11_app = qApp->nativeInterface<QNativeInterface::QX11Application>();
  ASSERT_NE(x11_app, nullptr);
  Display* qt_display = x11_app->display();
  ASSERT_NE(qt_display, nullptr);
  x11::DisplayPtr ours = x11::OpenDisplay(TestDisplayName());
  ASSERT_NE(ours, nullptr);
  x11::ErrorTrap trap(ours.get());
  auto window = std::make_unique<TestWindow>(TestDisplayName(), 0, 0, 10, 10, 0);
  const Window gone = window->Id();
  window.reset();
  XMapWindow(qt_display, gone);
  XSync(qt_display, False);
  EXPECT_EQ(trap.Check(), 0);
  QCoreApplication::processEvents();
  EXPECT_TRUE(widget_->isVisible());
}

}  // namespace
}  // namespace qs::testing_x11
