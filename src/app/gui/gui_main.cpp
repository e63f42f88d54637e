#include "app/gui/gui_main.h"

#include <QApplication>

#include "app/gui/program_windows.h"
#include "app/gui/qt_message_boxes.h"
#include "app/gui/qt_translations.h"
#include "app/gui/termination_signals.h"
#include "app/program/program.h"

// Resources of a static library are registered by hand, outside any namespace.
static void RegisterGuiResources() { Q_INIT_RESOURCE(gui); }

namespace qs {

int RunGui(int& argc, char** argv, PlatformServices& platform, SoundPlayer& sound,
           const std::filesystem::path& data_folder) {
  // The window class other programs (and the tests) know the main window by.
  QApplication::setApplicationName("TXGuiFoundation");
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);  // the main window's close ends the program, not the debug window's
  RegisterGuiResources();
  InstallChineseQtTranslations(app);  // without them Qt's dialogs stay in English, nothing more

  TerminationSignals signals_in;
  QtMessageBoxes messages;
  Program program(platform, sound, messages, data_folder);
  ProgramWindows windows(program, messages);
  QObject::connect(&signals_in, &TerminationSignals::terminationRequested, &windows,
                   [&windows] { windows.ShutDown(); });
  QObject::connect(&windows, &ProgramWindows::finished, &app, &QApplication::quit, Qt::QueuedConnection);
  windows.StartUp();
  app.exec();
  windows.ShutDown();
  return signals_in.Received() != 0 ? 128 + signals_in.Received() : 0;
}

}  // namespace qs
