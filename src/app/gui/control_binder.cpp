#include "app/gui/control_binder.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>

#include "app/gui/canvas.h"
#include "app/gui/control_accessibility.h"
#include "app/gui/qt_text.h"
#include "app/gui/text_fit.h"
#include "core/number_text.h"

namespace qs {
namespace {

QString ShownText(const std::string& text) {
  return ToQString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void SetItems(QComboBox* combo, const std::vector<std::string>& items) {
  QStringList wanted;
  for (const std::string& item : items) wanted << ToQString(item);
  QStringList shown;
  for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
  if (shown == wanted) return;
  combo->clear();
  combo->addItems(wanted);
}

void SetChecked(QAbstractButton* button, QButtonGroup* group, bool checked) {
  if (button->isChecked() == checked) return;
  // An exclusive group refuses to untick its ticked button; the model may want none ticked.
  // Radio buttons stay auto-exclusive, which is what makes them radio buttons to a screen
  // reader, so that too is lifted while one is unticked.
  const bool exclusive = group != nullptr && group->exclusive();
  const bool auto_exclusive = button->autoExclusive();
  if (!checked) {
    if (exclusive) group->setExclusive(false);
    button->setAutoExclusive(false);
  }
  button->setChecked(checked);
  if (!checked) {
    button->setAutoExclusive(auto_exclusive);
    if (exclusive) group->setExclusive(true);
  }
}

void SetTimer(QTimer* timer, const std::string& period_text) {
  const int period = ReadTruncatedInt(period_text);
  if (period <= 0) {
    timer->stop();
  } else if (!timer->isActive() || timer->interval() != period) {
    timer->start(period);
  }
}

// Black (0) is the normal text colour: the widget keeps the style's own colours then, greyed
// text of disabled controls included. Any other colour replaces the text colour of the
// enabled states only.
void SetColour(QWidget* widget, std::uint32_t colour) {
  static constexpr char kColoured[] = "qingsuoColoured";
  if (colour == 0) {
    if (!widget->property(kColoured).toBool()) return;
    widget->setProperty(kColoured, false);
    widget->setPalette(QPalette());  // inherit again
    return;
  }
  const QColor wanted(QRgb(0xFF000000u | colour));
  if (widget->property(kColoured).toBool() && widget->palette().color(QPalette::WindowText) == wanted) return;
  QPalette palette = widget->palette();
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::WindowText, wanted);
    palette.setColor(group, QPalette::ButtonText, wanted);
    palette.setColor(group, QPalette::Text, wanted);
  }
  widget->setPalette(palette);
  widget->setProperty(kColoured, true);
}

void SetCaption(QWidget* widget, ControlKind kind, const QString& caption) {
  bool changed = false;
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    if (kind == ControlKind::PictureBox) return;  // shows a picture, not a text
    changed = label->text() != caption;
    if (changed) label->setText(caption);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    changed = button->text() != caption;
    if (changed) button->setText(caption);
  } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
    changed = box->title() != caption;
    if (changed) box->setTitle(caption);
  }
  if (changed) widget->setAccessibleName(CaptionAccessibleName(kind, caption, widget->objectName()));
}

}  // namespace

ControlBinder::ControlBinder(ControlModel& model, const QHash<QString, QObject*>& controls,
                             const QHash<QString, QButtonGroup*>& radio_groups, QObject* parent)
    : QObject(parent),
      model_(model),
      window_(ToQString(model.Window())),
      controls_(controls),
      radio_groups_(radio_groups),
      changed_(*this, [this](std::set<std::string>& names) {
        for (const std::string& name : names) Refresh(ToQString(name));
      }) {
  for (const std::string& name : model_.Names()) {
    const QString qname = ToQString(name);
    QObject* object = controls_.value(qname);
    if (object == nullptr) continue;
    Refresh(qname);
    ConnectUserActions(qname, object, model_.State(name).kind);
  }
  subscription_ = model_.Subscribe([this](const std::string& name) { Heard(name); });
}

ControlBinder::~ControlBinder() { model_.Unsubscribe(subscription_); }

void ControlBinder::ExcludeText(const QString& control) { text_excluded_.insert(control); }

void ControlBinder::Heard(const std::string& name) {
  changed_.Post([&name](std::set<std::string>& names) { names.insert(name); });
}

void ControlBinder::Refresh(const QString& name) {
  QObject* object = controls_.value(name);
  if (object == nullptr) return;
  const ControlState state = model_.State(ToStdString(name));
  const QSignalBlocker blocker(object);
  const bool with_text = !text_excluded_.contains(name);

  if (auto* timer = qobject_cast<QTimer*>(object)) {
    SetTimer(timer, state.text);
    return;
  }
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return;  // balloon tips and file dialogs hold no state
  if (widget->isEnabled() != state.enabled) widget->setEnabled(state.enabled);
  if (widget->isHidden() == state.visible) widget->setVisible(state.visible);
  SetColour(widget, state.colour);

  const QString text = ToQString(state.text);
  switch (state.kind) {
    case ControlKind::Label:
    case ControlKind::TransparentLabel:
    case ControlKind::Button:
    case ControlKind::GroupBox:
      SetCaption(widget, state.kind, text);
      break;
    case ControlKind::CheckBox:
    case ControlKind::Radio:
      SetCaption(widget, state.kind, text);
      SetChecked(static_cast<QAbstractButton*>(widget), radio_groups_.value(ToQString(state.group)), state.checked);
      break;
    case ControlKind::Edit:
      if (!with_text) break;
      if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        if (edit->text() != text) edit->setText(text);  // setText moves the cursor: only on a real change
      } else if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) {
        if (box->toPlainText() != ShownText(state.text)) box->setPlainText(ShownText(state.text));
      }
      break;
    case ControlKind::Combo: {
      auto* combo = static_cast<QComboBox*>(widget);
      SetItems(combo, state.items);
      if (combo->currentIndex() != state.selected) combo->setCurrentIndex(state.selected);
      break;
    }
    case ControlKind::TabControl: {
      auto* tabs = static_cast<QTabWidget*>(widget);
      for (int i = 0; i < tabs->count() && i < static_cast<int>(state.items.size()); ++i) {
        const QString caption = ToQString(state.items[static_cast<std::size_t>(i)]);
        if (tabs->tabText(i) != caption) tabs->setTabText(i, caption);
      }
      if (state.selected >= 0 && state.selected < tabs->count() && tabs->currentIndex() != state.selected) {
        tabs->setCurrentIndex(state.selected);
      }
      break;
    }
    case ControlKind::Browser: {
      // The box rewrites what it is given, so the last text set is kept beside it.
      if (with_text && widget->property("qingsuoHtml").toString() != text) {
        widget->setProperty("qingsuoHtml", text);
        static_cast<QTextBrowser*>(widget)->setHtml(text);
      }
      break;
    }
    default:
      break;  // list views, pictures and containers show what their own models hold
  }
  FitText(widget);  // a new caption, status text or item is fitted to its box as the first one was
}

void ControlBinder::UserAction(const QString& name) { emit userAction(window_, name); }

void ControlBinder::ConnectUserActions(const QString& name, QObject* object, ControlKind kind) {
  const std::string key = ToStdString(name);
  switch (kind) {
    // Signals are blocked while the program sets a value, so what is heard here is the user's,
    // whether by mouse, keyboard or an assistive tool (whose "toggle" toggles without a click).
    case ControlKind::Button:
      connect(static_cast<QAbstractButton*>(object), &QAbstractButton::clicked, this,
              [this, name](bool) { UserAction(name); });
      break;
    case ControlKind::CheckBox:
      connect(static_cast<QAbstractButton*>(object), &QAbstractButton::toggled, this, [this, name, key](bool on) {
        model_.SetChecked(key, on);
        UserAction(name);
      });
      break;
    case ControlKind::Radio: {
      auto* radio = static_cast<QAbstractButton*>(object);
      // The one ticked acts; the one its group unticks does not. A click on the radio button
      // already ticked ticks nothing but is still the user's click.
      connect(radio, &QAbstractButton::toggled, this, [this, name, key](bool on) {
        if (!on) return;
        model_.SetChecked(key, true);
        just_ticked_.insert(name);
        QTimer::singleShot(0, this, [this, name] { just_ticked_.remove(name); });
        UserAction(name);
      });
      connect(radio, &QAbstractButton::clicked, this, [this, name](bool) {
        if (!just_ticked_.remove(name)) UserAction(name);
      });
      break;
    }
    case ControlKind::Combo:
      connect(static_cast<QComboBox*>(object), &QComboBox::activated, this, [this, name, key](int index) {
        model_.SetSelectedIndex(key, index);
        UserAction(name);
      });
      break;
    case ControlKind::Edit:
      if (auto* edit = qobject_cast<QLineEdit*>(object)) {
        // textChanged, not textEdited: an assistive tool sets the whole text at once.
        connect(edit, &QLineEdit::textChanged, this, [this, name, key](const QString& text) {
          model_.SetText(key, ToStdString(text));
          UserAction(name);
        });
        WatchLeftButton(edit, name);
      } else if (auto* box = qobject_cast<QPlainTextEdit*>(object)) {
        // Signals are blocked while the program sets the text, so a change heard here is the user's.
        connect(box, &QPlainTextEdit::textChanged, this, [this, name, key, box] {
          if (text_excluded_.contains(name)) return;
          model_.SetText(key, ToStdString(box->toPlainText()));
          UserAction(name);
        });
        WatchLeftButton(box->viewport(), name);
      }
      break;
    case ControlKind::TabControl:
      connect(static_cast<QTabWidget*>(object), &QTabWidget::currentChanged, this, [this, name, key](int index) {
        model_.SetSelectedIndex(key, index);
        UserAction(name);
      });
      break;
    case ControlKind::Timer:
      connect(static_cast<QTimer*>(object), &QTimer::timeout, this, [this, name] { emit timerTick(window_, name); });
      break;
    case ControlKind::PictureBox:
    case ControlKind::DrawingBoard:
      WatchLeftButton(object, name);
      break;
    default:
      break;
  }
}

void ControlBinder::WatchLeftButton(QObject* object, const QString& name) {
  pressed_names_.insert(object, name);
  object->installEventFilter(this);
}

bool ControlBinder::eventFilter(QObject* watched, QEvent* event) {
  const bool down = event->type() == QEvent::MouseButtonPress;
  if ((down || event->type() == QEvent::MouseButtonRelease) &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    const auto name = pressed_names_.constFind(watched);
    if (name != pressed_names_.cend()) emit leftButton(window_, *name, down);
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace qs
