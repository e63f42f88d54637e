/*
 * Turns one ControlSpec into a Qt object carrying the spec's starting state. CreateControl passes
 * the spec to a switch over its kind, then names the result after the spec, which is how it can be
 * found later. Visible kinds become children of `parent`, which may be a container inside the
 * window, while timers and balloon tips belong to `window` itself. Qt parents delete their
 * children, so a caller must not delete these while the parent still owns them.
 */
#include "app/gui/control_factory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>

#include "app/gui/balloon_tip.h"
#include "app/gui/canvas.h"
#include "app/gui/file_dialog_record.h"
#include "app/gui/list_view.h"
#include "app/gui/offline_text_browser.h"
#include "app/gui/qt_text.h"
#include "app/gui/single_line_edit.h"

namespace qs {
namespace {

QStringList ToQStringList(const std::vector<std::string>& texts) {
  QStringList list;
  for (const std::string& text : texts) list << ToQString(text);
  return list;
}

QWidget* CreateEdit(const ControlSpec& spec, QWidget* parent) {
  if (spec.multi_line) {
    auto* box = new QPlainTextEdit(parent);
    // QPlainTextEdit gives its text back with "\n" line ends. ControlBinder folds "\r\n" the same
    // way before comparing, so unchanged text is not set again and the cursor stays put.
    box->setPlainText(ToQString(spec.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    return box;
  }
  auto* edit = new SingleLineEdit(parent);
  edit->setText(ToQString(spec.text));
  return edit;
}

QWidget* CreateCombo(const ControlSpec& spec, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->addItems(ToQStringList(spec.items));
  // Adding items to an empty combo box selects the first one, so the index is set afterwards; -1
  // clears the selection.
  combo->setCurrentIndex(spec.selected);
  return combo;
}

QWidget* CreateListView(const ControlSpec& spec, QWidget* parent) {
  auto* view = new ListView(parent);
  view->setRootIsDecorated(false);
  // Lets the tree view measure one row instead of each of them; it holds only while the rows are
  // equally high.
  view->setUniformRowHeights(true);
  view->setItemsExpandable(false);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setAllColumnsShowFocus(true);
  // The titles are only stored as a property here, for code that fills the view to read; without
  // titles the header is hidden.
  view->setProperty(kColumnTitlesProperty, ToQStringList(spec.items));
  view->header()->setVisible(!spec.items.empty());
  return view;
}

QWidget* CreateTabs(const ControlSpec& spec, QWidget* parent) {
  auto* tabs = new QTabWidget(parent);
  // Narrow tabs, so that every caption of a small window's tab bar shows without scrolling.
  tabs->setStyleSheet("QTabBar::tab { padding: 3px 4px; }");
  tabs->setUsesScrollButtons(false);
  const QString name = ToQString(spec.name);
  for (std::size_t i = 0; i < spec.items.size(); ++i) {
    auto* page = new QWidget(tabs);
    const QString caption = ToQString(spec.items[i]);
    // Page names count from 0 in the order of the items, so reordering the items renames the
    // pages.
    page->setObjectName(TabPageName(name, static_cast<int>(i)));
    page->setAccessibleName(caption);
    page->setAccessibleDescription(page->objectName());
    tabs->addTab(page, caption);  // captions exactly, leading blanks and all
  }
  // A negative index leaves the first page current, since QTabWidget selects the first page added
  // to it.
  if (spec.selected >= 0) tabs->setCurrentIndex(spec.selected);
  return tabs;
}

// Returns nullptr for a kind the switch does not handle. The switch has no default label, so a
// compiler that checks enum switches can point out a newly added kind.
QObject* CreateWidgetOrObject(const ControlSpec& spec, QWidget* parent, QWidget* window) {
  const QString text = ToQString(spec.text);
  switch (spec.kind) {
    case ControlKind::Label:
      return new QLabel(text, parent);
    case ControlKind::TransparentLabel: {
      auto* label = new QLabel(text, parent);
      label->setAutoFillBackground(false);
      label->setAttribute(Qt::WA_TranslucentBackground);
      label->setStyleSheet(QStringLiteral("background: transparent"));
      return label;
    }
    case ControlKind::Edit:
      return CreateEdit(spec, parent);
    case ControlKind::Combo:
      return CreateCombo(spec, parent);
    case ControlKind::CheckBox: {
      auto* box = new QCheckBox(text, parent);
      box->setChecked(spec.checked);
      return box;
    }
    case ControlKind::Radio: {
      auto* radio = new QRadioButton(text, parent);
      // Its group (a QButtonGroup of the window) decides which one is ticked; until the
      // builder puts it in its group, it must not untick radio buttons of other groups.
      radio->setAutoExclusive(false);
      radio->setChecked(spec.checked);
      return radio;
    }
    case ControlKind::Button:
      return new QPushButton(text, parent);
    case ControlKind::ListView:
      return CreateListView(spec, parent);
    case ControlKind::PictureBox: {
      // The spec's text is not used: this label shows pictures, and ControlBinder leaves its
      // caption alone too.
      auto* picture = new QLabel(parent);
      picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return picture;
    }
    case ControlKind::DrawingBoard:
      return new Canvas(parent);
    case ControlKind::GroupBox:
      return new QGroupBox(text, parent);
    case ControlKind::TabControl:
      return CreateTabs(spec, parent);
    case ControlKind::Shape: {
      auto* frame = new QFrame(parent);
      frame->setFrameShape(QFrame::Box);
      return frame;
    }
    case ControlKind::Browser: {
      auto* browser = new OfflineTextBrowser(parent);
      browser->setHtml(text);
      return browser;
    }
    case ControlKind::BalloonTip:
      return new BalloonTip(window);
    case ControlKind::FileDialog:
      return new FileDialogRecord(text, window);
    case ControlKind::Timer:
      // The timer is created stopped and the spec's text is not read here; ControlBinder starts it
      // once the model's text gives a period above 0.
      return new QTimer(window);
  }
  return nullptr;
}

}  // namespace

// For example, tab "T" and page 0 give "T_页0".
QString TabPageName(const QString& tab, int page) { return tab + QStringLiteral("_页") + QString::number(page); }

QObject* CreateControl(const ControlSpec& spec, QWidget* parent, QWidget* window) {
  QObject* object = CreateWidgetOrObject(spec, parent, window);
  if (object != nullptr) object->setObjectName(ToQString(spec.name));
  return object;
}

}  // namespace qs
