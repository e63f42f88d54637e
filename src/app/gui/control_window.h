#pragma once

#include <QHash>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "core/control_model.h"
#include "core/picture_model.h"
#include "runner/run_log.h"
#include "script/script_list.h"

namespace qs {

class ControlBinder;

// One window of the program, built from its table and bound to its ControlModel: the title,
// client size (fixed) and position of the WindowSpec, every control (BuildControls) with the
// control name as objectName, and a ControlBinder between the widgets and the model.
// objectName of the window is its table's window id ("主窗口", ...).
//
// The program reacts to the signals; it never reads a widget, it reads the models:
//   userAction(window, control)  a user's click, choice, edit, page change or row choice,
//                                after the model has the new value;
//   timerTick(window, control)   a timer of the window fired (period = its text, 0 stops);
//   leftButton(window, control, down)  left button down/up on a picture box, drawing board
//                                or edit box;
//   closed(window)               the user closed the window (close event accepted).
// Values the program sets in the models reach the widgets without starting any operation.
//
// The size is fixed; a window that takes the whole screen calls setFixedSize again.
// The models passed in (control model, lists, logs, pictures) must outlive the window.
class ControlWindow : public QWidget {
  Q_OBJECT
 public:
  ControlWindow(const WindowSpec& spec, ControlModel& model, QWidget* parent = nullptr);
  ~ControlWindow() override;

  const QString& Id() const { return id_; }
  ControlModel& Model() const { return model_; }

  // The control's widget or object (timers, balloon tips, file dialogs, tab pages by
  // TabPageName), nullptr when the window has none of that name.
  QObject* Control(const QString& name) const { return controls_.value(name); }
  template <typename T>
  T* ControlAs(const QString& name) const {
    return qobject_cast<T*>(Control(name));
  }

  // Views bound to their own models (names must be a list view, a multi-line edit box, a
  // picture box or drawing board of this window; anything else throws std::invalid_argument).
  void BindList(const QString& name, ScriptList& list);
  void BindLog(const QString& name, RunLog& log);
  void BindPicture(const QString& name, PictureModel& picture);

 signals:
  void userAction(const QString& window, const QString& control);
  void timerTick(const QString& window, const QString& control);
  void leftButton(const QString& window, const QString& control, bool down);
  void closed(const QString& window);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  template <typename T>
  T* Require(const QString& name, const char* what) const;

  ControlModel& model_;
  const QString id_;
  QHash<QString, QObject*> controls_;
  std::unique_ptr<ControlBinder> binder_;
  std::vector<std::unique_ptr<QObject>> view_binders_;
};

}  // namespace qs
