/*
 * Picks a control's name from its own caption or its buddy label's text, depending on the kind,
 * and falls back to the control name when that text is blank.
 */
#include "app/gui/control_accessibility.h"

#include "app/gui/qt_text.h"

namespace qs {

bool IsCaptioned(ControlKind kind) {
  switch (kind) {
    case ControlKind::Label:
    case ControlKind::TransparentLabel:
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::Radio:
    case ControlKind::GroupBox:
      return true;
    default:
      return false;
  }
}

QString ShortControlName(const QString& control_name) {
  // Only the first underscore splits: "a_b_c" gives "b_c", while a name without an underscore, or
  // with nothing after it, comes back whole.
  const qsizetype underscore = control_name.indexOf(u'_');
  const QString rest = underscore < 0 ? QString() : control_name.mid(underscore + 1);
  return rest.isEmpty() ? control_name : rest;
}

QString CaptionAccessibleName(ControlKind kind, const QString& caption, const QString& control_name) {
  if (IsCaptioned(kind) && !caption.trimmed().isEmpty()) return caption;
  return ShortControlName(control_name);
}

QString AccessibleNameFor(const ControlSpec& spec, const WindowSpec& window) {
  const QString name = ToQString(spec.name);
  if (IsCaptioned(spec.kind)) return CaptionAccessibleName(spec.kind, ToQString(spec.text), name);
  if ((spec.kind == ControlKind::Edit || spec.kind == ControlKind::Combo) && !spec.buddy.empty()) {
    for (const ControlSpec& other : window.controls) {
      // Trimming only tests for blankness; the buddy's text is returned as written. A missing or
      // blank buddy leads to the short name below.
      if (other.name == spec.buddy && !QString::fromStdString(other.text).trimmed().isEmpty()) {
        return ToQString(other.text);
      }
    }
  }
  return ShortControlName(name);
}

}  // namespace qs
