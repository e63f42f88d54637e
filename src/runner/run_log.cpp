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
  text_.clear();
}

bool RunLog::IsOpen() const {
  std::lock_guard lock(mutex_);
  return open_;
}

void RunLog::LogLine(const std::string& message) {
  std::string line;
  {
    std::lock_guard lock(mutex_);
    if (!open_) return;  // nothing is formatted while the window is closed
    line = time_source_() + ":" + message + "\r\n";
    text_ += line;
  }
  listeners_.Notify(line);
}

std::string RunLog::Text() const {
  std::lock_guard lock(mutex_);
  return text_;
}

void RunLog::SetText(const std::string& text) {
  std::lock_guard lock(mutex_);
  text_ = text;
}

void RunLog::SetTimeSource(TimeSource source) {
  std::lock_guard lock(mutex_);
  time_source_ = std::move(source);
}

}  // namespace qs
