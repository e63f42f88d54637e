/*
 * Gives Qt an accessibility factory that answers for top-level ControlWindow objects and returns
 * null for the rest. The interface it makes reads modality and title from the live widget at each
 * query, so no change of either needs to be passed on to it.
 */
#include "app/gui/window_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include "app/gui/control_window.h"

namespace qs {
namespace {

class WindowAccessible : public QAccessibleWidget {
 public:
  explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

  QAccessible::Role role() const override {
    // Asked afresh each time: a window may be shown modal after its interface was made.
    return widget()->windowModality() == Qt::NonModal ? QAccessible::Window : QAccessible::Dialog;
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name && !widget()->windowTitle().isEmpty()) return widget()->windowTitle();
    return QAccessibleWidget::text(kind);
  }
};

QAccessibleInterface* MakeWindowAccessible(const QString& class_name, QObject* object) {
  // Qt asks again with each base class's name, so an object of a derived class gets its match here
  // too.
  if (class_name != QLatin1String(ControlWindow::staticMetaObject.className())) return nullptr;
  auto* window = qobject_cast<ControlWindow*>(object);
  return window != nullptr && window->isWindow() ? new WindowAccessible(window) : nullptr;
}

}  // namespace

void InstallWindowAccessibility() {
  // The static's initialiser runs once, so later calls add no second factory.
  static const bool installed = [] {
    QAccessible::installFactory(MakeWindowAccessible);
    return true;
  }();
  (void)installed;
}

}  // namespace qs
