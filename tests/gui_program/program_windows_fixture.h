// The program's windows over a simulated desktop and a temporary data folder, with helpers
// that drive the event loop the way a user's acts do.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "app/gui/control_window.h"
#include "app/gui/program_windows.h"
#include "app/gui/qt_message_boxes.h"
#include "app/program/program.h"
#include "automation/sim/simulated_desktop.h"
#include "core/control_names.h"
#include "runner/runner_fixture.h"
#include "support/temp_dir.h"

namespace qs::test {

// Processes events until `done` holds or 10 s have passed.
template <typename Condition>
inline bool PumpUntil(Condition done) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > 10000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Acts on the next file dialog as soon as it is open.
inline void OnNextFileDialog(std::function<void(QFileDialog*)> act) {
  QTimer::singleShot(10, [act] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      act(dialog);
    } else {
      OnNextFileDialog(act);
    }
  });
}

inline void ChooseInNextFileDialog(const QString& path) {
  OnNextFileDialog([path](QFileDialog* dialog) {
    // A visible dialog leaves its name box alone while the box has the focus, and the focus
    // arrives whenever the platform activates the window; without it the name always lands.
    if (QWidget* focused = dialog->focusWidget()) focused->clearFocus();
    dialog->selectFile(path);
    QMetaObject::invokeMethod(dialog, "accept");
  });
}

// Presses OK (or the button given) on the next message box and keeps its text.
class BoxCloser {
 public:
  explicit BoxCloser(QMessageBox::StandardButton answer = QMessageBox::Ok) : answer_(answer) {
    QTimer::singleShot(0, [this] { Poll(); });
  }
  std::vector<QString> texts;
  std::vector<QWidget*> parents;  // the window each box opened over

 private:
  void Poll() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
        texts.push_back(box->text());
        parents.push_back(box->parentWidget());
        box->button(answer_)->click();
        return;
      }
    }
    QTimer::singleShot(10, [this] { Poll(); });
  }
  QMessageBox::StandardButton answer_;
};

class ProgramWindowsTest : public ::testing::Test {
 protected:
  ProgramWindowsTest() { window = desktop->AddWindow("目标", {100, 100, 400, 300}); }
  ~ProgramWindowsTest() override { windows.reset(); }

  void Start() {
    program = std::make_unique<Program>(*desktop, sound, messages, data.Path(), [](std::chrono::milliseconds) {});
    windows = std::make_unique<ProgramWindows>(*program, messages);
    windows->StartUp();
  }
  void Click(const char* name) {
    auto* button = windows->MainWindow().ControlAs<QAbstractButton>(name);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // Presses a combination on the desktop and lets the GUI thread take it; false when nobody
  // holds it.
  bool Press(int modifiers, int vk) {
    if (!desktop->PressHotkey(modifiers, vk)) return false;
    QTest::qWait(60);  // the registry is polled every few milliseconds
    QCoreApplication::processEvents();
    return true;
  }
  ControlModel& Controls() { return program->Controls(); }
  std::string LogBoxText() {
    auto* box = windows->DebugWindow()->ControlAs<QPlainTextEdit>(control::编辑框_日志);
    return box ? box->toPlainText().toStdString() : "(no log box)";
  }

  TempDir data;
  std::shared_ptr<SimulatedDesktop> desktop = std::make_shared<SimulatedDesktop>();
  WindowHandle window = 0;
  CountingSound sound;
  QtMessageBoxes messages;
  std::unique_ptr<Program> program;
  std::unique_ptr<ProgramWindows> windows;
};

}  // namespace qs::test
