/*
 * Builds a top-level window from its table and passes its control binder's signals on as its own.
 * The constructor creates the controls, keeps them by name and puts the binder between them and
 * the model. The Bind calls then look a control up in that same map, check its type and add one
 * more binder for a list, log or picture. The widgets are children of the window, so they outlast
 * the destructor's body, where the binders are dropped.
 */
#include "app/gui/control_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeView>
#include <stdexcept>

#include "app/gui/canvas.h"
#include "app/gui/control_binder.h"
#include "app/gui/picture_binder.h"
#include "app/gui/qt_text.h"
#include "app/gui/run_log_binder.h"
#include "app/gui/script_list_binder.h"
#include "app/gui/window_accessibility.h"
#include "app/gui/window_builder.h"

namespace qs {

ControlWindow::ControlWindow(const WindowSpec& spec, ControlModel& model, QWidget* parent)
    : QWidget(parent, Qt::Window), model_(model), id_(ToQString(spec.id)) {
  InstallWindowAccessibility();
  setObjectName(id_);
  setWindowTitle(ToQString(spec.title));
  // An untitled window is announced to accessibility tools by its id.
  setAccessibleName(spec.title.empty() ? id_ : ToQString(spec.title));
  setAccessibleDescription(id_);
  setFixedSize(spec.width, spec.height);
  // One negative coordinate discards both: x = -1, y = 50 leaves the placement to the window
  // system.
  if (spec.x >= 0 && spec.y >= 0) move(spec.x, spec.y);

  BuiltControls built = BuildControls(spec, this);
  controls_ = built.controls;
  binder_ = std::make_unique<ControlBinder>(model_, built.controls, built.radio_groups);
  connect(binder_.get(), &ControlBinder::userAction, this, &ControlWindow::userAction);
  connect(binder_.get(), &ControlBinder::timerTick, this, &ControlWindow::timerTick);
  connect(binder_.get(), &ControlBinder::leftButton, this, &ControlWindow::leftButton);
}

// The binders go first: they unsubscribe from the models while the widgets they update still exist.
ControlWindow::~ControlWindow() {
  view_binders_.clear();
  binder_.reset();
}

template <typename T>
T* ControlWindow::Require(const QString& name, const char* what) const {
  // An unknown name and a control of another type both give nullptr here, so both end in the same
  // exception.
  T* control = ControlAs<T>(name);
  if (control == nullptr) {
    throw std::invalid_argument(ToStdString(id_) + " has no " + what + " named " + ToStdString(name));
  }
  return control;
}

void ControlWindow::BindList(const QString& name, ScriptList& list) {
  auto binder = std::make_unique<ScriptListBinder>(list, Require<QTreeView>(name, "list view"), id_);
  connect(binder.get(), &ScriptListBinder::userAction, this, &ControlWindow::userAction);
  view_binders_.push_back(std::move(binder));
}

void ControlWindow::BindLog(const QString& name, RunLog& log) {
  auto* box = Require<QPlainTextEdit>(name, "multi-line edit box");
  // Comes after Require, so a wrong name throws before the control binder is changed.
  binder_->ExcludeText(name);
  view_binders_.push_back(std::make_unique<RunLogBinder>(log, box));
}

void ControlWindow::BindPicture(const QString& name, PictureModel& picture) {
  // A drawing board is tried first without throwing; Require then throws if the name is no QLabel
  // either.
  QWidget* box = ControlAs<Canvas>(name);
  if (box == nullptr) box = Require<QLabel>(name, "picture box or drawing board");
  view_binders_.push_back(std::make_unique<PictureBinder>(picture, box));
}

void ControlWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (event->isAccepted()) emit closed(id_);
}

}  // namespace qs
