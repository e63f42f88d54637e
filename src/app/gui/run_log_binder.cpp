#include "app/gui/run_log_binder.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <algorithm>

#include "app/gui/qt_text.h"

namespace qs {
namespace {

// The box keeps lines as blocks; CR LF is one line break there.
QString BoxText(const std::string& text) {
  return ToQString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

RunLogBinder::RunLogBinder(RunLog& log, QPlainTextEdit* box, QObject* parent) : QObject(parent), log_(log), box_(box) {
  // The last line ends with a line break, so the box holds one empty block more than lines.
  box_->setMaximumBlockCount(static_cast<int>(RunLog::kMaxLines) + 1);
  flush_timer_.setSingleShot(true);
  connect(&flush_timer_, &QTimer::timeout, this, &RunLogBinder::Flush);
  {
    const QSignalBlocker blocker(box_);
    box_->setPlainText(BoxText(log_.Text()));
  }
  subscription_ = log_.Subscribe([this](const std::string& line) { Heard(line); });
}

RunLogBinder::~RunLogBinder() { log_.Unsubscribe(subscription_); }

void RunLogBinder::Heard(const std::string& line) {
  bool start = false;
  {
    std::lock_guard lock(pending_mutex_);
    pending_ += line;
    pending_lines_ += static_cast<std::size_t>(std::count(line.begin(), line.end(), '\n'));
    // While the GUI thread is busy a fast script could pile up lines without end; the box would
    // keep only the newest kMaxLines of them anyway, so the older ones go now.
    if (pending_lines_ > 2 * RunLog::kMaxLines) {
      std::size_t cut = 0;
      for (std::size_t drop = pending_lines_ - RunLog::kMaxLines; drop > 0; --drop) cut = pending_.find('\n', cut) + 1;
      pending_.erase(0, cut);
      pending_lines_ = RunLog::kMaxLines;
    }
    start = !flush_due_;
    flush_due_ = true;
  }
  // One queued call per batch, whichever thread logged.
  if (start) QMetaObject::invokeMethod(this, &RunLogBinder::StartFlushTimer, Qt::QueuedConnection);
}

void RunLogBinder::StartFlushTimer() {
  if (!flush_timer_.isActive()) flush_timer_.start(kFlushMilliseconds);
}

void RunLogBinder::Flush() {
  std::string lines;
  {
    std::lock_guard lock(pending_mutex_);
    lines.swap(pending_);
    pending_lines_ = 0;
    flush_due_ = false;
  }
  if (lines.empty()) return;
  const QSignalBlocker blocker(box_);
  QTextCursor end(box_->document());
  end.movePosition(QTextCursor::End);
  end.insertText(BoxText(lines));
  box_->verticalScrollBar()->setValue(box_->verticalScrollBar()->maximum());
}

}  // namespace qs
