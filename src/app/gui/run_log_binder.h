#pragma once

#include <QObject>
#include <cstddef>
#include <string>

#include "app/gui/gui_thread_folder.h"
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
  struct Pending {
    std::string lines;  // not yet in the box: at most 2 * RunLog::kMaxLines
    std::size_t count = 0;
  };
  void Heard(const std::string& line);  // on the logging thread
  void Show(const std::string& lines);

  RunLog& log_;
  QPlainTextEdit* box_;
  GuiThreadFolder<Pending> pending_;
  int subscription_ = 0;
};

}  // namespace qs
