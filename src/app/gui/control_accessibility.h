#pragma once

#include <QString>

#include "core/control_model.h"

class QObject;

namespace qs {

// What a screen reader (and an end-to-end test through AT-SPI) reads for a control: the
// caption of captioned controls (labels, buttons, check boxes, radio buttons, group boxes,
// tab pages), the text of the `buddy` label for edit boxes and drop-downs, and a short text
// made from the control name where there is none (the part after the kind prefix). Never
// empty. The accessible description is always the control name.
QString AccessibleNameFor(const ControlSpec& spec, const WindowSpec& window);

// The name for a captioned control whose caption is now `caption` (captions change at run time).
QString CaptionAccessibleName(ControlKind kind, const QString& caption, const QString& control_name);

// True for the kinds whose accessible name follows their caption.
bool IsCaptioned(ControlKind kind);

// The fallback: the control name without its kind prefix ("编辑框_延时" -> "延时"), or the whole name.
QString ShortControlName(const QString& control_name);

}  // namespace qs
