#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "core/listener_list.h"

namespace qs {

// The run log shown in the debug information window. Lines are recorded only while the
// window is open; closing it discards the text. Callable from any thread.
//
// An endless fast script would grow the log without end, so it keeps the newest
// kMaxLines lines (a line ends with LF; a message holding CR LF counts as two) and drops
// the oldest. The log box shows the same bound.
class RunLog {
 public:
  using TimeSource = std::function<std::string()>;
  static constexpr std::size_t kMaxLines = 5000;

  RunLog();

  void Open();
  void Close();
  bool IsOpen() const;

  // Appends TimeText + ":" + message + CR LF at the end when the log is open; drops it otherwise.
  void LogLine(const std::string& message);
  std::string Text() const;
  // Text the user typed into the box stays; new lines always go to the end.
  void SetText(const std::string& text);

  // Listeners hear each appended line (with its CR LF) on the logging thread.
  int Subscribe(std::function<void(const std::string& line)> listener) { return listeners_.Add(std::move(listener)); }
  void Unsubscribe(int id) { listeners_.Remove(id); }

  // Asks a listener that passes lines on in batches (the command line's output) to pass on what
  // it holds now: an alarm is about to take the user's attention.
  void Flush() { flush_listeners_.Notify(); }
  int SubscribeFlush(std::function<void()> listener) { return flush_listeners_.Add(std::move(listener)); }
  void UnsubscribeFlush(int id) { flush_listeners_.Remove(id); }

  void SetTimeSource(TimeSource source);

 private:
  void AppendLocked(const std::string& text);

  mutable std::mutex mutex_;
  bool open_ = false;
  // The text as lines, each with its LF; only the last may lack one.
  std::deque<std::string> lines_;
  TimeSource time_source_;
  ListenerList<const std::string&> listeners_;
  ListenerList<> flush_listeners_;
};

}  // namespace qs
