#pragma once

#include <QHash>
#include <QString>

#include "core/control_model.h"

class QButtonGroup;
class QObject;
class QWidget;

namespace qs {

// The controls of one window as built from its table.
struct BuiltControls {
  QHash<QString, QObject*> controls;           // by control name, plus the tab pages (TabPageName)
  QHash<QString, QButtonGroup*> radio_groups;  // by group name; each is exclusive
};

// Builds every control of `spec` inside `window`: one object per row (CreateControl), each
// inside its parent (the window, a group box, shape or drawing board, or page `page` of a
// tab control) at its fixed x, y, width and height; hidden when the table says so; radio
// buttons of one group made exclusive within the window; the accessible name and
// description set (AccessibleNameFor). Rows may name a parent that comes later in the table.
// A parent that is missing, not a container, or part of a cycle throws std::invalid_argument.
BuiltControls BuildControls(const WindowSpec& spec, QWidget* window);

}  // namespace qs
