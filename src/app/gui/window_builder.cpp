/*
 * Turns a window's table of controls into Qt objects in two passes over the rows. The first
 * creates the objects, making a row's parent before the row itself whatever their order in the
 * table. The second sets place, visibility, accessible texts, radio groups and label buddies; it
 * runs last because a buddy may stand anywhere in the table. Both passes find objects by control
 * name in the result's map, which is handed to the caller at the end.
 */
#include "app/gui/window_builder.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QWidget>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "app/gui/control_accessibility.h"
#include "app/gui/control_factory.h"
#include "app/gui/qt_text.h"
#include "app/gui/text_fit.h"

namespace qs {
namespace {

// The kinds that ParentOf accepts as a parent.
bool IsContainer(ControlKind kind) {
  return kind == ControlKind::GroupBox || kind == ControlKind::Shape || kind == ControlKind::DrawingBoard ||
         kind == ControlKind::TabControl;
}

class Builder {
 public:
  // The builder keeps a reference to the table and pointers to its rows, so the table must outlive
  // it. For a repeated name the first row is the one kept here.
  Builder(const WindowSpec& spec, QWidget* window) : spec_(spec), window_(window) {
    for (const ControlSpec& control : spec.controls) rows_.emplace(control.name, &control);
  }

  BuiltControls Build() {
    for (const ControlSpec& control : spec_.controls) Create(control);
    for (const ControlSpec& control : spec_.controls) Finish(control);
    return std::move(built_);
  }

 private:
  QObject* Create(const ControlSpec& control) {
    const QString name = ToQString(control.name);
    // The row may already have been made as the parent of an earlier one.
    if (QObject* done = built_.controls.value(name)) return done;
    // A name stays in this set while its parents are being made. If A sits in B and B in A,
    // Create(A) calls Create(B), which asks for A again; the insert fails and the recursion ends
    // in the exception.
    if (!in_progress_.insert(control.name).second) {
      throw std::invalid_argument("controls of " + spec_.id + " contain each other: " + control.name);
    }
    QObject* object = CreateControl(control, ParentOf(control), window_);
    in_progress_.erase(control.name);
    built_.controls.insert(name, object);
    if (control.kind == ControlKind::TabControl) {
      auto* tabs = static_cast<QTabWidget*>(object);
      for (int i = 0; i < tabs->count(); ++i) built_.controls.insert(tabs->widget(i)->objectName(), tabs->widget(i));
    }
    return object;
  }

  QWidget* ParentOf(const ControlSpec& control) {
    if (control.parent.empty()) return window_;
    const auto row = rows_.find(control.parent);
    if (row == rows_.end() || !IsContainer(row->second->kind)) {
      throw std::invalid_argument(control.name + " of " + spec_.id + " sits in " + control.parent +
                                  ", which is not a container of that window");
    }
    QObject* parent = Create(*row->second);
    // The casts rely on CreateControl returning a widget for every container kind, and a
    // QTabWidget for a tab control.
    if (row->second->kind != ControlKind::TabControl) return static_cast<QWidget*>(parent);
    auto* tabs = static_cast<QTabWidget*>(parent);
    // Pages count from 0: with two pages, 0 and 1 pass and 2 throws.
    if (control.page < 0 || control.page >= tabs->count()) {
      throw std::invalid_argument(control.name + " of " + spec_.id + " names page " + std::to_string(control.page) +
                                  " of " + control.parent);
    }
    return tabs->widget(control.page);
  }

  void Finish(const ControlSpec& control) {
    QObject* object = built_.controls.value(ToQString(control.name));
    auto* widget = qobject_cast<QWidget*>(object);
    // A row whose object is no widget has no place or accessible text to set.
    if (widget == nullptr) return;
    widget->setGeometry(control.x, control.y, control.width, control.height);
    PrepareTextFit(widget);  // the text laid out inside the place the table gives
    if (!control.visible) widget->hide();
    widget->setAccessibleName(AccessibleNameFor(control, spec_));
    widget->setAccessibleDescription(ToQString(control.name));
    if (control.kind == ControlKind::TransparentLabel) widget->raise();  // drawn over what lies below
    if (control.kind == ControlKind::Radio) {
      // A reference into the map: a new group name gives a null entry, which the first radio
      // button of that group fills. Buttons in different boxes share a group when their rows name
      // the same one.
      QButtonGroup*& group = built_.radio_groups[ToQString(control.group)];
      if (group == nullptr) {
        group = new QButtonGroup(window_);
        group->setObjectName(ToQString(control.group));
        group->setExclusive(true);
      }
      auto* radio = static_cast<QRadioButton*>(widget);
      group->addButton(radio);
      // Only once in its group: a group decides before auto-exclusivity does, and a screen
      // reader knows a radio button by it.
      radio->setAutoExclusive(true);
    }
    if (!control.buddy.empty()) {
      // The row names its label, not the other way round. A name that is missing or belongs to no
      // label is ignored.
      if (auto* label = qobject_cast<QLabel*>(built_.controls.value(ToQString(control.buddy)))) label->setBuddy(widget);
    }
  }

  const WindowSpec& spec_;
  QWidget* window_;
  std::unordered_map<std::string, const ControlSpec*> rows_;
  std::unordered_set<std::string> in_progress_;
  BuiltControls built_;
};

}  // namespace

BuiltControls BuildControls(const WindowSpec& spec, QWidget* window) { return Builder(spec, window).Build(); }

}  // namespace qs
