#include "app/gui/qt_message_boxes.h"

#include <QMessageBox>
#include <QThread>
#include <chrono>
#include <condition_variable>

#include "app/gui/qt_text.h"
#include "core/interruption.h"

namespace qs {
namespace {

constexpr auto kStopPoll = std::chrono::milliseconds(10);

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::Error:
      return QMessageBox::Critical;
    case MessageIcon::Warning:
      return QMessageBox::Warning;
    case MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox* MakeBox(const QString& text, const QString& caption, MessageIcon icon, QWidget* owner,
                     QMessageBox::StandardButtons buttons = QMessageBox::Ok) {
  auto* box =
      new QMessageBox(ToQtIcon(icon), caption.isEmpty() ? QString::fromUtf8(QtMessageBoxes::kDefaultCaption) : caption,
                      text, buttons, owner);
  box->setObjectName(QString::fromUtf8(QtMessageBoxes::kObjectName));
  box->setAccessibleName(text);
  box->setAccessibleDescription(box->objectName());
  box->setWindowModality(Qt::ApplicationModal);
  return box;
}

}  // namespace

// One worker's wait for OK. The worker reads `done` and `cancelled` under the mutex; `box`
// belongs to the GUI thread.
struct QtMessageBoxes::Wait {
  std::mutex mutex;
  std::condition_variable answered;
  bool done = false;
  bool cancelled = false;
  QPointer<QMessageBox> box;

  void Finish() {
    {
      std::lock_guard lock(mutex);
      done = true;
    }
    answered.notify_all();
  }
};

QtMessageBoxes::QtMessageBoxes(QWidget* owner, QObject* parent)
    : QObject(parent), owner_(owner), gui_thread_(QThread::currentThread()) {}

QtMessageBoxes::~QtMessageBoxes() {
  // A worker still waiting is let go rather than left waiting for a box that will not come.
  std::lock_guard lock(waits_mutex_);
  for (const auto& weak : waits_) {
    if (auto wait = weak.lock()) wait->Finish();
  }
}

bool QtMessageBoxes::AskYesNo(const std::string& text, const std::string& caption, QWidget* over) {
  QPointer<QMessageBox> box = MakeBox(ToQString(text), ToQString(caption), MessageIcon::None, over ? over : Parent(),
                                      QMessageBox::Yes | QMessageBox::No);
  box->setIcon(QMessageBox::Question);
  const bool yes = box->exec() == QMessageBox::Yes;
  delete box.data();
  return yes;
}

void QtMessageBoxes::ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) {
  if (QThread::currentThread() == gui_thread_) {
    // A box of the owner goes with it if the owner is destroyed while the box is open.
    QPointer<QMessageBox> box = MakeBox(ToQString(text), ToQString(caption), icon, Parent());
    box->exec();
    delete box.data();
    return;
  }
  auto wait = std::make_shared<Wait>();
  {
    std::lock_guard lock(waits_mutex_);
    std::erase_if(waits_, [](const std::weak_ptr<Wait>& w) { return w.expired(); });
    waits_.push_back(wait);
    // Handed over under our own lock rather than captured in the queued call: what crosses to
    // the GUI thread is then ordered in a way every checker of threads can see.
    requests_.push_back({wait, ToQString(text), ToQString(caption), icon});
  }
  QMetaObject::invokeMethod(this, &QtMessageBoxes::OpenRequested, Qt::QueuedConnection);
  std::unique_lock lock(wait->mutex);
  while (!wait->done) {
    if (InterruptionRequested()) {
      wait->cancelled = true;
      lock.unlock();
      QMetaObject::invokeMethod(this, &QtMessageBoxes::CloseCancelled, Qt::QueuedConnection);
      return;
    }
    wait->answered.wait_for(lock, kStopPoll);
  }
}

QWidget* QtMessageBoxes::Parent() const {
  if (acted_in_ && acted_in_->isVisible()) return acted_in_.data();
  return owner_.data();
}

void QtMessageBoxes::OpenRequested() {
  std::vector<Request> requests;
  {
    std::lock_guard lock(waits_mutex_);
    requests.swap(requests_);
  }
  for (const Request& request : requests) Open(request.wait, request.text, request.caption, request.icon);
}

void QtMessageBoxes::CloseCancelled() {
  std::vector<std::shared_ptr<Wait>> waits;
  {
    std::lock_guard lock(waits_mutex_);
    for (const auto& weak : waits_) {
      if (auto wait = weak.lock()) waits.push_back(std::move(wait));
    }
  }
  for (const auto& wait : waits) {
    bool cancelled = false;
    {
      std::lock_guard lock(wait->mutex);
      cancelled = wait->cancelled;
    }
    if (cancelled) Close(wait);
  }
}

void QtMessageBoxes::Open(const std::shared_ptr<Wait>& wait, const QString& text, const QString& caption,
                          MessageIcon icon) {
  {
    std::lock_guard lock(wait->mutex);
    if (wait->cancelled || wait->done) return;  // the worker stopped before the box came up
  }
  QMessageBox* box = MakeBox(text, caption, icon, Parent());
  box->setAttribute(Qt::WA_DeleteOnClose);
  wait->box = box;
  connect(box, &QDialog::finished, box, [wait] { wait->Finish(); });
  box->show();
}

void QtMessageBoxes::Close(const std::shared_ptr<Wait>& wait) {
  if (wait->box) wait->box->reject();
}

}  // namespace qs
