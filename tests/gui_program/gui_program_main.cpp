// One QApplication for every test of the program's windows (offscreen platform, set by ctest).
#include <gtest/gtest.h>

#include <QApplication>

#if defined(__SANITIZE_THREAD__)
// Qt is not built with ThreadSanitizer: what its own threads allocate and free, and its
// futex-based locks, look like races to it. Our code stays fully checked.
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libQt6Core.so.6\n"
         "called_from_lib:libQt6Gui.so.6\n"
         // A queued call's slot object is handed from the posting thread to the GUI thread
         // through Qt's event queue, whose lock the sanitizer cannot see.
         "race:QtPrivate::QSlotObject\n";
}
#endif

int main(int argc, char** argv) {
  // Listing the tests happens without ctest's environment, and without a display.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // No test reaches the network: the update notice is off unless a test names its own server.
  qputenv("QINGSUO_UPDATE_URL", "");
  QApplication::setApplicationName("TXGuiFoundation");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
