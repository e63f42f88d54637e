#include "app/gui/termination_signals.h"

#include <fcntl.h>
#include <semaphore.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>

namespace qs {
namespace {

std::array<int, 2> signal_pipe{-1, -1};
constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};
// The GUI thread has this long to take up the first signal before the program ends anyway.
constexpr long kAnswerNanoseconds = 1000L * 1000 * 1000;

// Posted by the handler at the first signal (sem_post may be called in a handler).
sem_t signalled;
// Posted by the GUI thread once it has taken up the signal.
sem_t answered;
std::atomic<int> first_signal{0};

extern "C" void WriteSignalToPipe(int signal_number) {
  const int saved_errno = errno;
  const unsigned char byte = static_cast<unsigned char>(signal_number);
  [[maybe_unused]] const ssize_t written = write(signal_pipe[1], &byte, 1);
  int none = 0;
  if (first_signal.compare_exchange_strong(none, signal_number)) sem_post(&signalled);
  errno = saved_errno;
}

// Waits on `semaphore` until it is posted (true) or the monotonic `deadline` passes (false);
// without a deadline, as long as it takes.
bool Wait(sem_t& semaphore, const timespec* deadline) {
  for (;;) {
    const int result = deadline ? sem_clockwait(&semaphore, CLOCK_MONOTONIC, deadline) : sem_wait(&semaphore);
    if (result == 0) return true;
    if (errno != EINTR) return false;
  }
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
  if (pipe2(signal_pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) return;
  sem_init(&signalled, 0, 0);
  sem_init(&answered, 0, 0);
  first_signal = 0;
  watchdog_ = std::thread([this] { Watch(); });
  notifier_ = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::ReadPipe);
  struct sigaction action {};
  action.sa_handler = WriteSignalToPipe;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal_number : kSignals) sigaction(signal_number, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
  for (int signal_number : kSignals) std::signal(signal_number, SIG_DFL);
  if (watchdog_.joinable()) {
    stopping_ = true;
    sem_post(&signalled);
    sem_post(&answered);
    watchdog_.join();
    sem_destroy(&signalled);
    sem_destroy(&answered);
  }
  for (int& fd : signal_pipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

// A GUI thread that is stuck (in a layout that never ends, in a blocking call) never reads the
// pipe; a signal to end must still end the program, so after a while it ends without it.
void TerminationSignals::Watch() {
  if (!Wait(signalled, nullptr) || stopping_) return;
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_nsec += kAnswerNanoseconds % 1000000000L;
  deadline.tv_sec += kAnswerNanoseconds / 1000000000L + deadline.tv_nsec / 1000000000L;
  deadline.tv_nsec %= 1000000000L;
  if (Wait(answered, &deadline) || stopping_) return;
  _exit(128 + first_signal.load());
}

void TerminationSignals::ReadPipe() {
  unsigned char byte = 0;
  while (read(signal_pipe[0], &byte, 1) == 1) {
    if (received_ == 0) {
      received_ = byte;
      sem_post(&answered);
      emit terminationRequested(byte);
    }
  }
}

}  // namespace qs
