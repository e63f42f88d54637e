#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <functional>
#include <mutex>
#include <utility>

namespace qs {

// What a flush is queued to: a member function call crosses to the GUI thread inside Qt's own
// queue, which the thread sanitizer sees through (the captures of a queued lambda, written on
// the worker and read on the GUI thread, it would take for a race).
class QueuedCall : public QObject {
 public:
  explicit QueuedCall(std::function<void()> call) : call_(std::move(call)) {}
  // Any thread: `call` runs once on this object's thread; dropped when the object is gone first.
  void Post() { QMetaObject::invokeMethod(this, &QueuedCall::Run, Qt::QueuedConnection); }

 private:
  void Run() { call_(); }
  std::function<void()> call_;
};

// How a binder's widgets hear of model changes made on any thread: widgets are touched only on
// the GUI thread. A change heard on the GUI thread is applied at once (unless the binder always
// batches); one heard on another thread is folded into what is pending under a lock, and one
// flush is posted for however many changes arrive before it runs, so a fast worker neither
// floods the event queue nor makes the GUI thread repaint for every change.
//
// `Pending` holds the folded changes; `apply` gets them on the GUI thread. A flush still queued
// when the folder goes is dropped; the folder must be a member of `owner` (or live no longer
// than it) and be made on the GUI thread.
template <typename Pending>
class GuiThreadFolder {
 public:
  struct Batching {
    bool apply_gui_changes_at_once = true;
    // With a delay the flush waits that long after the first pending change, gathering more.
    std::chrono::milliseconds delay{0};
  };

  GuiThreadFolder(QObject& owner, std::function<void(Pending&)> apply, Batching batching = {})
      : apply_(std::move(apply)),
        batching_(batching),
        gui_thread_(QThread::currentThread()),
        posted_flush_([this] { FlushPosted(); }) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, &owner, [this] { Flush(); });
  }
  GuiThreadFolder(const GuiThreadFolder&) = delete;
  GuiThreadFolder& operator=(const GuiThreadFolder&) = delete;

  // Adds one change: `fold(Pending&)` writes it into the pending changes. Any thread.
  template <typename Fold>
  void Post(Fold&& fold) {
    if (batching_.apply_gui_changes_at_once && QThread::currentThread() == gui_thread_) {
      Pending one{};
      fold(one);
      apply_(one);
      return;
    }
    bool post = false;
    {
      std::lock_guard lock(mutex_);
      fold(pending_);
      post = !posted_;
      posted_ = true;
    }
    if (post) posted_flush_.Post();
  }

  // Applies whatever is pending now. GUI thread.
  void Flush() {
    Pending pending{};
    {
      std::lock_guard lock(mutex_);
      std::swap(pending, pending_);
      posted_ = false;
    }
    apply_(pending);
  }

 private:
  void FlushPosted() {
    if (batching_.delay.count() == 0) {
      Flush();
    } else if (!timer_.isActive()) {
      timer_.start(batching_.delay);
    }
  }

  std::function<void(Pending&)> apply_;
  const Batching batching_;
  QThread* const gui_thread_;
  QTimer timer_;
  QueuedCall posted_flush_;
  std::mutex mutex_;
  Pending pending_{};
  bool posted_ = false;
};

}  // namespace qs
