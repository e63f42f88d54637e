#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <atomic>
#include <thread>

namespace qs {

// SIGINT, SIGTERM and SIGHUP reach the GUI thread as a Qt signal, so the program closes its
// main window and shuts down as when the user closes it. A signal handler may only write to a
// pipe; the notifier reads it on the GUI thread. Should the GUI thread not take the first
// signal up within a second (it is stuck), a watchdog thread ends the program at once, with the
// same exit status.
class TerminationSignals : public QObject {
  Q_OBJECT
 public:
  explicit TerminationSignals(QObject* parent = nullptr);
  ~TerminationSignals() override;
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // The first signal received (0 while none); the program exits with 128 + it.
  int Received() const { return received_; }

 signals:
  void terminationRequested(int signal_number);

 private:
  void ReadPipe();
  void Watch();

  QSocketNotifier* notifier_ = nullptr;
  int received_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread watchdog_;
};

}  // namespace qs
