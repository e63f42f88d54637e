/*
 * Checks that a message box holds its caller until OK is pressed, on the GUI thread and on a
 * worker, and that a stop request ends a worker's wait. The test bodies run on the GUI thread,
 * look for the box among the top-level windows and press OK themselves. They have to keep events
 * running meanwhile, or a worker's box could not appear. Each worker puts its stop token into an
 * InterruptionScope before it asks for a box.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>

#include "app/gui/qt_message_boxes.h"
#include "core/interruption.h"
#include "gui/fixture_window.h"
#include "gui/gui_wait.h"

namespace qs::test {
namespace {

// Hidden boxes are passed over, so null also means that a box has been closed but not yet deleted.
QMessageBox* OpenBox() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == Q("消息框") && widget->isVisible()) return qobject_cast<QMessageBox*>(widget);
  }
  return nullptr;
}

TEST(QtMessageBoxesTest, OnTheGuiThreadTheBoxIsModalWithOneOkButtonAndTheDefaultCaption) {
  QtMessageBoxes boxes;
  QString caption, name;
  int buttons = 0;
  bool modal = false;
  // Queued before the call below, which blocks this thread: the lambda runs in the box's own event
  // loop, and without its click the call would not return.
  QTimer::singleShot(0, [&] {
    QMessageBox* box = OpenBox();
    ASSERT_NE(box, nullptr);
    caption = box->windowTitle();
    name = box->accessibleName();
    buttons = static_cast<int>(box->buttons().size());
    modal = box->isModal();
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
  boxes.ShowMessage("请先绑定窗口", "", MessageIcon::None);  // returns once OK is pressed
  EXPECT_EQ(caption, Q("信息："));
  EXPECT_EQ(name, Q("请先绑定窗口"));
  EXPECT_EQ(buttons, 1);
  EXPECT_TRUE(modal);
  EXPECT_EQ(OpenBox(), nullptr);
}

TEST(QtMessageBoxesTest, AWorkerWaitsForOk) {
  QtMessageBoxes boxes;
  std::atomic<bool> returned{false};
  std::jthread worker([&](std::stop_token stop) {
    InterruptionScope scope(stop);
    boxes.ShowMessage("找图完成", "青梭提示!", MessageIcon::Information);
    returned = true;
  });
  ASSERT_TRUE(WaitFor([] { return OpenBox() != nullptr; }));
  QMessageBox* box = OpenBox();
  EXPECT_EQ(box->windowTitle(), Q("青梭提示!"));
  EXPECT_EQ(box->text(), Q("找图完成"));
  // Serves events without pressing anything, so a call that did not wait would have set the flag
  // by now.
  QTest::qWait(200);
  EXPECT_FALSE(returned) << "the worker waits while the box is open";
  QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  EXPECT_TRUE(WaitFor([&] { return returned.load(); }));
}

TEST(QtMessageBoxesTest, StoppingTheWorkerEndsItsWaitAndClosesTheBox) {
  QtMessageBoxes boxes;
  std::atomic<bool> returned{false};
  std::jthread worker([&](std::stop_token stop) {
    InterruptionScope scope(stop);
    boxes.ShowMessage("脚本出错", "青梭提示", MessageIcon::Warning);
    returned = true;
  });
  ASSERT_TRUE(WaitFor([] { return OpenBox() != nullptr; }));
  const auto asked = std::chrono::steady_clock::now();
  // Nobody presses OK in this test, so only the stop can end the wait.
  worker.request_stop();
  EXPECT_TRUE(WaitFor([&] { return returned.load(); }));
  std::cout << "the wait ended "
            << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked).count()
            << " ms after the stop\n";
  EXPECT_TRUE(WaitFor([] { return OpenBox() == nullptr; })) << "the box closes";
}

TEST(QtMessageBoxesTest, AWorkerStoppedBeforeTheBoxCameUpNeverShowsIt) {
  QtMessageBoxes boxes;
  std::jthread worker([&](std::stop_token stop) {
    InterruptionScope scope(stop);
    while (!stop.stop_requested()) std::this_thread::yield();
    boxes.ShowMessage("太晚了", "", MessageIcon::None);  // returns at once
  });
  worker.request_stop();
  // Joins without serving events, so a call that waited for an answer from the GUI thread would
  // hang here.
  worker.join();
  QTest::qWait(50);
  EXPECT_EQ(OpenBox(), nullptr);
}

}  // namespace
}  // namespace qs::test
