#pragma once

#include <QLineEdit>
#include <QValidator>

namespace qs {

// Keeps a one-line edit box free of line breaks whichever way text comes in (typed, pasted,
// dropped, set): the line edit runs its validator on every change before it announces an
// edit, and this one flattens the text (FlattenLineBreaks) and keeps the cursor in place.
class LineBreakValidator : public QValidator {
  Q_OBJECT
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& position) const override;
  void fixup(QString& input) const override;
};

// The edit box of a one-line 编辑框_ control.
class SingleLineEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit SingleLineEdit(QWidget* parent = nullptr);
};

}  // namespace qs
