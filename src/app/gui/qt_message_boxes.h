#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <mutex>
#include <vector>

#include "runner/message_box.h"

namespace qs {

// The message boxes of the GUI: a modal box with the text, the caption ("信息：" when the
// caption is empty) and one OK button; objectName "消息框", accessible name the text, so
// tests find and press it.
//
// Called on the GUI thread, ShowMessage returns when the user presses OK. Called by a worker,
// the box opens on the GUI thread and the worker waits for OK; a stop of that worker
// (InterruptionRequested() of its thread) ends the wait at once and closes the box.
// Create it on the GUI thread; it must outlive the workers that call it.
class QtMessageBoxes : public QObject, public MessageBoxPort {
  Q_OBJECT
 public:
  static constexpr char kObjectName[] = "消息框";
  static constexpr char kDefaultCaption[] = "信息：";

  explicit QtMessageBoxes(QWidget* owner = nullptr, QObject* parent = nullptr);
  ~QtMessageBoxes() override;

  // The window the boxes belong to (they are centred on it); none: a box of its own.
  void SetOwner(QWidget* owner) { owner_ = owner; }
  // The window of the user's latest action: boxes open over it rather than the owner, so that
  // a box asked for by a tool window neither hides behind the owner nor raises the owner over
  // the tool. Back to the owner once that window is gone. GUI thread only.
  void ActedIn(QWidget* window) { acted_in_ = window; }

  void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override;
  // A question with 是 and 否, over `over` (none: where ShowMessage opens); true for 是. GUI thread only.
  bool AskYesNo(const std::string& text, const std::string& caption, QWidget* over = nullptr);

 private:
  struct Wait;
  struct Request {
    std::shared_ptr<Wait> wait;
    QString text;
    QString caption;
    MessageIcon icon;
  };
  void OpenRequested();
  void CloseCancelled();
  void Open(const std::shared_ptr<Wait>& wait, const QString& text, const QString& caption, MessageIcon icon);
  static void Close(const std::shared_ptr<Wait>& wait);

  QWidget* Parent() const;

  QPointer<QWidget> owner_;
  QPointer<QWidget> acted_in_;
  QThread* const gui_thread_;
  std::mutex waits_mutex_;
  std::vector<std::weak_ptr<Wait>> waits_;  // guarded by waits_mutex_
  std::vector<Request> requests_;           // boxes asked for by workers, not yet opened; the same
};

}  // namespace qs
