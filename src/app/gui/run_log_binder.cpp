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

RunLogBinder::RunLogBinder(RunLog& log, QPlainTextEdit* box, QObject* parent)
    : QObject(parent),
      log_(log),
      box_(box),
      // Every line waits for the batch, also one logged on the GUI thread.
      pending_(*this, [this](Pending& pending) { Show(pending.lines); },
               {.apply_gui_changes_at_once = false, .delay = std::chrono::milliseconds(kFlushMilliseconds)}) {
  // The last line ends with a line break, so the box holds one empty block more than lines.
  box_->setMaximumBlockCount(static_cast<int>(RunLog::kMaxLines) + 1);
  {
    const QSignalBlocker blocker(box_);
    box_->setPlainText(BoxText(log_.Text()));
  }
  subscription_ = log_.Subscribe([this](const std::string& line) { Heard(line); });
}

RunLogBinder::~RunLogBinder() { log_.Unsubscribe(subscription_); }

void RunLogBinder::Heard(const std::string& line) {
  pending_.Post([&line](Pending& pending) {
    pending.lines += line;
    pending.count += static_cast<std::size_t>(std::count(line.begin(), line.end(), '\n'));
    // While the GUI thread is busy a fast script could pile up lines without end; the box would
    // keep only the newest kMaxLines of them anyway, so the older ones go now.
    if (pending.count > 2 * RunLog::kMaxLines) {
      std::size_t cut = 0;
      for (std::size_t drop = pending.count - RunLog::kMaxLines; drop > 0; --drop)
        cut = pending.lines.find('\n', cut) + 1;
      pending.lines.erase(0, cut);
      pending.count = RunLog::kMaxLines;
    }
  });
}

void RunLogBinder::Show(const std::string& lines) {
  if (lines.empty()) return;
  const QSignalBlocker blocker(box_);
  QTextCursor end(box_->document());
  end.movePosition(QTextCursor::End);
  end.insertText(BoxText(lines));
  box_->verticalScrollBar()->setValue(box_->verticalScrollBar()->maximum());
}

}  // namespace qs
