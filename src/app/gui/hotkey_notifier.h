#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <memory>

#include "automation/platform_services.h"

namespace qs {

// Brings the presses of a hotkey registry onto the GUI thread: the registry's descriptor is
// watched by the event loop (or, when it has none, polled every few milliseconds), and each
// press comes out as pressed(id), oldest first.
class HotkeyNotifier : public QObject {
  Q_OBJECT
 public:
  explicit HotkeyNotifier(HotkeyRegistry& registry, QObject* parent = nullptr);

  // Takes the presses now; called after a registration, which may have read pending presses
  // off the descriptor without waking the event loop.
  void Drain();

 signals:
  void pressed(int id);

 private:
  HotkeyRegistry& registry_;
  std::unique_ptr<QSocketNotifier> socket_;
  QTimer poll_;
};

}  // namespace qs
