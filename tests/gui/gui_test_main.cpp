#include <gtest/gtest.h>

#include <QApplication>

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
