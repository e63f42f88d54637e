#include "app/gui/single_line_edit.h"

#include "app/gui/qt_text.h"
#include "core/line_breaks.h"

namespace qs {

QValidator::State LineBreakValidator::validate(QString& input, int& position) const {
  if (!input.contains(u'\r') && !input.contains(u'\n')) return Acceptable;
  // The cursor stays after what came before it, counted in the flattened text.
  const QString before = ToQString(FlattenLineBreaks(ToStdString(input.left(position))));
  input = ToQString(FlattenLineBreaks(ToStdString(input)));
  position = static_cast<int>(std::min(before.size(), input.size()));
  return Acceptable;
}

void LineBreakValidator::fixup(QString& input) const { input = ToQString(FlattenLineBreaks(ToStdString(input))); }

SingleLineEdit::SingleLineEdit(QWidget* parent) : QLineEdit(parent) { setValidator(new LineBreakValidator(this)); }

}  // namespace qs
