/*
 * Keeps the log as a queue of lines under one mutex and passes each logged line on to listeners.
 * Logged messages and text set from outside both go through AppendLocked, which splits them at
 * line feeds and drops the oldest lines beyond the limit.
 */
#include "runner/run_log.h"

#include "core/time_text.h"

namespace qs {

RunLog::RunLog() : time_source_(LocalTimeText) {}

void RunLog::Open() {
  std::lock_guard lock(mutex_);
  open_ = true;
}

void RunLog::Close() {
  std::lock_guard lock(mutex_);
  open_ = false;
  lines_.clear();
}

bool RunLog::IsOpen() const {
  std::lock_guard lock(mutex_);
  return open_;
}

// The caller holds mutex_. An unfinished last line is continued: "ab" followed by "c\nd" gives
// "abc\n" and "d". No stored line is empty, which keeps back().back() valid.
void RunLog::AppendLocked(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::size_t stop = end == std::string::npos ? text.size() : end + 1;
    if (!lines_.empty() && lines_.back().back() != '\n') {
      lines_.back().append(text, start, stop - start);
    } else {
      lines_.emplace_back(text, start, stop - start);
    }
    start = stop;
  }
  while (lines_.size() > kMaxLines) lines_.pop_front();
}

void RunLog::LogLine(const std::string& message) {
  std::string line;
  {
    std::lock_guard lock(mutex_);
    if (!open_) return;  // nothing is formatted while the window is closed
    line = time_source_() + ":" + message + "\r\n";
    AppendLocked(line);
  }
  // Called after the lock is released, so a listener may call back into the log without deadlock.
  listeners_.Notify(line);
}

std::string RunLog::Text() const {
  std::lock_guard lock(mutex_);
  std::string text;
  for (const std::string& line : lines_) text += line;
  return text;
}

void RunLog::SetText(const std::string& text) {
  std::lock_guard lock(mutex_);
  lines_.clear();
  AppendLocked(text);
}

void RunLog::SetTimeSource(TimeSource source) {
  std::lock_guard lock(mutex_);
  time_source_ = std::move(source);
}

}  // namespace qs
