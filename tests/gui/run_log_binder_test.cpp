/*
 * Checks that lines logged on other threads end up in a plain text box on the GUI thread. The
 * fixture opens a log with a fixed time text, and each test binds it to the box of a fixture
 * window. Scripts then log while the GUI thread sits in join, so the box can only catch up once
 * WaitFor runs. The tests look at the number of document changes, the lines kept, their order and
 * the user's own text.
 */
#include "app/gui/run_log_binder.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <chrono>
#include <iostream>
#include <thread>

#include "app/gui/control_window.h"
#include "core/control_names.h"
#include "gui/fixture_window.h"
#include "gui/gui_wait.h"

namespace qs::test {
namespace {

class RunLogBinderTest : public ::testing::Test {
 protected:
  ControlModel model{FixtureWindowSpec().id, FixtureWindowSpec().controls};
  RunLog log;
  ControlWindow window{FixtureWindowSpec(), model};
  QPlainTextEdit* box = window.ControlAs<QPlainTextEdit>(Q(control::编辑框_日志));

  RunLogBinderTest() {
    // A constant time makes every logged line predictable: logging 5 gives "T:5".
    log.SetTimeSource([] { return std::string("T"); });
    log.Open();
  }
  // Text that ends in a newline leaves an empty last block, so the line before it is the one
  // wanted.
  QString LastLine() const {
    const QTextBlock last = box->document()->lastBlock();
    return last.text().isEmpty() ? last.previous().text() : last.text();
  }
};

TEST_F(RunLogBinderTest, ABurstOfLinesReachesTheBoxInAFewWritesAndTheBoxKeepsTheNewestLines) {
  log.LogLine("之前");
  window.BindLog(Q(control::编辑框_日志), log);
  EXPECT_EQ(box->toPlainText(), Q("T:之前\n")) << "what the log held when bound";
  QSignalSpy writes(box->document(), &QTextDocument::contentsChange);
  QSignalSpy actions(&window, &ControlWindow::userAction);

  const int total = static_cast<int>(RunLog::kMaxLines) + 3000;
  // The GUI thread is busy (not serving events) while an endless script logs.
  std::thread script([&] {
    for (int i = 1; i <= total; ++i) log.LogLine(std::to_string(i));
  });
  script.join();
  EXPECT_TRUE(WaitFor([&] { return LastLine() == Q("T:") + QString::number(total); }));
  std::cout << "lines: " << total << ", writes to the box: " << writes.size() << "\n";
  // Counts contentsChange signals, so writing line by line would give thousands here.
  EXPECT_LE(writes.size(), 4) << "one batch for the lot (plus the trimming of old lines)";

  // The extra block is the empty one after the final newline. With 3000 lines too many, the first
  // one kept is number 3001.
  EXPECT_EQ(box->document()->blockCount(), static_cast<int>(RunLog::kMaxLines) + 1);
  EXPECT_EQ(box->document()->firstBlock().text(), Q("T:") + QString::number(total - RunLog::kMaxLines + 1));
  // rfind with position 0 tests for a prefix only. The log's text ends its lines with \r\n, the
  // box's with \n.
  EXPECT_EQ(log.Text().rfind("T:" + std::to_string(total - RunLog::kMaxLines + 1) + "\r\n", 0), 0u)
      << "the log keeps the same lines";
  EXPECT_EQ(actions.size(), 0) << "lines the program writes are not the user's edits";
}

TEST_F(RunLogBinderTest, ManyMoreLinesThanTheBoxKeepsWhileTheGuiIsBusyLeaveTheNewestInOrder) {
  window.BindLog(Q(control::编辑框_日志), log);
  // More than two full boxes of lines must be dropped, and the first line left is 2 * kMaxLines +
  // 8.
  const int total = 3 * static_cast<int>(RunLog::kMaxLines) + 7;
  std::thread script([&] {
    for (int i = 1; i <= total; ++i) log.LogLine(std::to_string(i));
  });
  script.join();
  EXPECT_TRUE(WaitFor([&] { return LastLine() == Q("T:") + QString::number(total); }));
  ASSERT_EQ(box->document()->blockCount(), static_cast<int>(RunLog::kMaxLines) + 1);
  QTextBlock block = box->document()->firstBlock();
  for (int expected = total - static_cast<int>(RunLog::kMaxLines) + 1; expected <= total; ++expected) {
    ASSERT_EQ(block.text(), Q("T:") + QString::number(expected));
    block = block.next();
  }
}

TEST_F(RunLogBinderTest, LinesFromManyThreadsAllArriveAndGoAfterWhatTheUserTyped) {
  window.BindLog(Q(control::编辑框_日志), log);
  box->setFocus();
  QTest::keyClicks(box, Q("note"));
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([this, t] {
      for (int i = 0; i < 250; ++i) log.LogLine(std::to_string(t));
    });
  }
  for (std::thread& writer : writers) writer.join();
  // 4 threads times 250 lines make 1000 blocks, plus the empty last one. The typed "note" adds
  // none, because the first logged line continues its block.
  EXPECT_TRUE(WaitFor([&] { return box->document()->blockCount() == 1 + 1000; }));
  const QString text = box->toPlainText();
  EXPECT_TRUE(text.startsWith(Q("noteT:"))) << text.left(20).toStdString();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(text.count(Q("T:") + QString::number(t) + Q("\n")), 250) << t;
}

}  // namespace
}  // namespace qs::test
