#include "app/gui/text_fit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <algorithm>

namespace qs {
namespace {

// Whether the ink of a line is no wider than `width`: a glyph's blank side may stick out (a
// "+" in a box narrower than its advance is still whole).
bool InkFits(const QFontMetrics& metrics, const QString& line, int width) {
  return metrics.boundingRect(line).width() <= width;
}

// The line drawn for `text` in `width` pixels: the text, without the blanks at its ends when
// they are too many, or with its middle replaced by an elision mark.
QString FittedLine(const QFontMetrics& metrics, const QString& text, int width) {
  if (InkFits(metrics, text, width)) return text;
  const QString trimmed = text.trimmed();
  if (InkFits(metrics, trimmed, width)) return trimmed;
  return metrics.elidedText(trimmed, Qt::ElideMiddle, width);
}

bool IsOneLine(const QString& text) { return !text.contains(QLatin1Char('\n')); }

// The application's style, except that a single line of text that is wider than the room the
// control gives it is drawn fitted. Labels, buttons, check boxes, radio buttons and the current
// item of a drop-down all draw their text through drawItemText.
class FittingStyle : public QProxyStyle {
 public:
  FittingStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

  void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                    const QString& text, QPalette::ColorRole role) const override {
    if ((flags & Qt::TextWordWrap) != 0 || !IsOneLine(text)) {
      QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, role);
      return;
    }
    const QFontMetrics metrics = painter->fontMetrics();
    const QString shown = FittedLine(metrics, text, rect.width());
    QRect room = rect;
    // A left-aligned line whose ink fits but sticks out by the blank side of a glyph (the hair
    // of a "Y" left of its origin, the bearing of a "." before it) is moved until its ink is inside.
    const QRect ink = metrics.boundingRect(shown);
    if ((flags & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute) == Qt::AlignLeft && ink.width() <= rect.width()) {
      room.translate(std::clamp(0, -ink.x(), rect.width() - ink.x() - ink.width()), 0);
    }
    QProxyStyle::drawItemText(painter, room, flags, palette, enabled, shown, role);
  }
};

QStyle* Fitting() {
  static QPointer<FittingStyle> style;
  if (style.isNull()) {
    style = new FittingStyle;
    style->setParent(qApp);  // goes with the application
  }
  return style.data();
}

bool WiderThan(const QFontMetrics& metrics, const QString& text, int width) {
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    if (!InkFits(metrics, line, width)) return true;
  }
  return false;
}

QRect LabelRoom(const QLabel* label) {
  const int margin = label->margin();
  return label->contentsRect().adjusted(margin, margin, -margin, -margin);
}

bool LabelCut(const QLabel* label) {
  const QRect room = LabelRoom(label);
  const QFontMetrics metrics = label->fontMetrics();
  if (label->wordWrap()) {
    const QRect needed =
        metrics.boundingRect(room, static_cast<int>(label->alignment()) | Qt::TextWordWrap, label->text());
    return needed.width() > room.width() || needed.height() > room.height();
  }
  const auto lines = label->text().count(QLatin1Char('\n')) + 1;
  return WiderThan(metrics, label->text(), room.width()) ||
         (lines > 1 && lines * metrics.lineSpacing() > room.height());
}

int ButtonRoom(const QAbstractButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  QStyle::SubElement room = QStyle::SE_PushButtonContents;
  if (qobject_cast<const QCheckBox*>(button) != nullptr) room = QStyle::SE_CheckBoxContents;
  if (qobject_cast<const QRadioButton*>(button) != nullptr) room = QStyle::SE_RadioButtonContents;
  if (const auto* push = qobject_cast<const QPushButton*>(button); push != nullptr && push->autoDefault()) {
    option.features |= QStyleOptionButton::AutoDefaultButton;
  }
  return button->style()->subElementRect(room, &option, button).width();
}

bool GroupTitleCut(const QGroupBox* box) {
  QStyleOptionGroupBox option;
  option.initFrom(box);
  option.text = box->title();
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  option.lineWidth = 1;
  return !box->rect().contains(
      box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box));
}

// The width the current item is drawn in: the edit field less a pixel at each side.
int ComboRoom(const QComboBox* combo) {
  QStyleOptionComboBox option;
  option.initFrom(combo);
  option.frame = combo->hasFrame();
  option.currentText = combo->currentText();
  return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width() - 2;
}

// The open list is at least as wide as its widest item, its frame and a scroll bar if it has one.
void WidenList(QComboBox* combo) {
  QAbstractItemView* list = combo->view();
  int width = list->sizeHintForColumn(combo->modelColumn()) + 2 * list->frameWidth();
  if (combo->count() > combo->maxVisibleItems()) width += list->verticalScrollBar()->sizeHint().width();
  if (list->minimumWidth() != width) list->setMinimumWidth(width);
}

void SetWholeTextTip(QWidget* control, const QString& whole, bool cut) {
  const QString tip = cut ? whole : QString();
  if (control->toolTip() != tip) control->setToolTip(tip);
}

}  // namespace

void PrepareTextFit(QWidget* control) {
  auto* label = qobject_cast<QLabel*>(control);
  if (label == nullptr && qobject_cast<QAbstractButton*>(control) == nullptr &&
      qobject_cast<QGroupBox*>(control) == nullptr && qobject_cast<QComboBox*>(control) == nullptr) {
    return;
  }
  control->setStyle(Fitting());
  if (label != nullptr && LabelRoom(label).height() >= 2 * label->fontMetrics().lineSpacing()) {
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }
  if (auto* combo = qobject_cast<QComboBox*>(control)) {
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [combo] { FitText(combo); });
  }
  FitText(control);
}

void FitText(QWidget* control) {
  if (auto* label = qobject_cast<QLabel*>(control)) {
    SetWholeTextTip(label, label->text(), !label->text().isEmpty() && LabelCut(label));
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    SetWholeTextTip(button, button->text(), WiderThan(button->fontMetrics(), button->text(), ButtonRoom(button)));
  } else if (auto* box = qobject_cast<QGroupBox*>(control)) {
    SetWholeTextTip(box, box->title(), !box->title().isEmpty() && GroupTitleCut(box));
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    WidenList(combo);
    SetWholeTextTip(combo, combo->currentText(),
                    WiderThan(combo->fontMetrics(), combo->currentText(), ComboRoom(combo)));
  }
}

}  // namespace qs
