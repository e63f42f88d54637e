#pragma once

#include <QObject>
#include <QTimer>
#include <cstddef>
#include <mutex>
#include <string>

#include "runner/run_log.h"

class QPlainTextEdit;

namespace qs {

// Shows the RunLog in the debug window's log box (编辑框_日志).
//
// Lines logged by any thread are collected and written to the box together at most every
// kFlushMilliseconds on the GUI thread, so an endless fast script neither floods the event
// queue nor repaints the box for every line. New lines always go to the end of the box
// (text the user typed stays where it is) and the box scrolls to them. The box keeps the
// newest RunLog::kMaxLines lines, as the RunLog does. What the user types into the box stays
// in the box only.
//
// The log must outlive the binder; the binder unsubscribes in its destructor.
class RunLogBinder : public QObject {
  Q_OBJECT
 public:
  static constexpr int kFlushMilliseconds = 50;

  RunLogBinder(RunLog& log, QPlainTextEdit* box, QObject* parent = nullptr);
  ~RunLogBinder() override;

 private:
  void Heard(const std::string& line);  // on the logging thread
  void StartFlushTimer();
  void Flush();

  RunLog& log_;
  QPlainTextEdit* box_;
  QTimer flush_timer_;
  int subscription_ = 0;

  std::mutex pending_mutex_;
  std::string pending_;  // lines not yet in the box: at most 2 * RunLog::kMaxLines
  std::size_t pending_lines_ = 0;
  bool flush_due_ = false;
};

}  // namespace qs
