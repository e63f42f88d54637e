#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "core/listener_list.h"

namespace qs {

// The run log shown in the debug information window. Lines are recorded only while the
// window is open; closing it discards the text. Callable from any thread.
class RunLog {
 public:
  using TimeSource = std::function<std::string()>;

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

  void SetTimeSource(TimeSource source);

 private:
  mutable std::mutex mutex_;
  bool open_ = false;
  std::string text_;
  TimeSource time_source_;
  ListenerList<const std::string&> listeners_;
};

}  // namespace qs
