#include <gtest/gtest.h>

#include <QApplication>

#if defined(__SANITIZE_THREAD__)
// Qt is not built with ThreadSanitizer: what its own thread pool allocates and frees, and its
// futex-based locks, look like races to it. Our code stays fully checked.
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libQt6Core.so.6\n"
         "called_from_lib:libQt6Gui.so.6\n"
         // A queued call's slot object is handed from the posting thread to the GUI thread
         // through Qt's event queue, whose lock the sanitizer cannot see.
         "race:QtPrivate::QSlotObject\n";
}
#endif

// The GUI tests need a QApplication on the main thread. ctest runs them on the offscreen
// platform; run by hand they default to it too (QT_QPA_PLATFORM=xcb shows them on a display).
// Without XDG_RUNTIME_DIR they use a private folder of the build (mode 0700, as Qt wants).
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", QINGSUO_GUI_RUNTIME_DIR);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
