// One QApplication for every test of the program's windows (offscreen platform, set by ctest).
#include <gtest/gtest.h>

#include <QApplication>

// The program's pictures (target icon, banner) as the program registers them.
static void RegisterGuiResources() { Q_INIT_RESOURCE(gui); }

int main(int argc, char** argv) {
  // Listing the tests happens without ctest's environment, and without a display.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // No test reaches the network: the update notice is off unless a test names its own server.
  qputenv("QINGSUO_UPDATE_URL", "");
  QApplication::setApplicationName("TXGuiFoundation");
  QApplication app(argc, argv);
  RegisterGuiResources();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
