// Every fixed text of every window can be read: it shows whole in its box with the font in
// use, or it shows an elision mark and carries its whole text in a tooltip. Drop-down lists
// are wide enough for their items. The status line keeps what its texts say when they are
// longer than the line.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPaintEngine>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <optional>

#include "app/gui/gui_hotkeys.h"
#include "core/control_names.h"
#include "core/window_tables.h"
#include "gui_program/program_windows_fixture.h"
#include "support/virtual_keys.h"

namespace qs::test {
namespace {

const QString kElision = QString(QChar(0x2026));

// A paint device that keeps the text drawn on it, in drawing order.
class TextRecorder : public QPaintDevice {
 public:
  TextRecorder(QSize size, int dpi) : size_(size), dpi_(dpi) {}
  QPaintEngine* paintEngine() const override { return &engine_; }
  QString Text() const { return engine_.text; }
  // The ink of every piece of text drawn, in the device's coordinates.
  QRectF Ink() const { return engine_.ink; }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
        return size_.width();
      case PdmHeight:
        return size_.height();
      case PdmWidthMM:
        return size_.width() * 254 / (10 * dpi_);
      case PdmHeightMM:
        return size_.height() * 254 / (10 * dpi_);
      case PdmNumColors:
        return 0;
      case PdmDepth:
        return 32;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
      default:
        return dpi_;  // logical and physical resolutions
    }
  }

 private:
  struct Engine : QPaintEngine {
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& changed) override {
      if ((changed.state() & QPaintEngine::DirtyTransform) != 0) transform = changed.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
      text += item.text();
      ink |= transform.mapRect(QFontMetricsF(item.font()).boundingRect(item.text()).translated(at));
    }
    Type type() const override { return QPaintEngine::User; }
    QTransform transform;
    QString text;
    QRectF ink;
  };
  QSize size_;
  int dpi_;
  mutable Engine engine_;
};

// What the widget itself draws as text (its children left out), and whether the ink of it
// all lies inside the widget.
struct Drawn {
  QString text;
  bool inside = true;
};

Drawn DrawnText(QWidget* widget) {
  TextRecorder recorder(widget->size(), widget->logicalDpiY());
  widget->render(&recorder, QPoint(), QRegion(), QWidget::RenderFlags());
  // Less than half a pixel outside is no pixel lost (a "Y" begins a hair left of its origin).
  const QRectF box = QRectF(QPointF(0, 0), QSizeF(widget->size())).adjusted(-0.5, -0.5, 0.5, 0.5);
  return {recorder.Text(), recorder.Ink().isEmpty() || box.contains(recorder.Ink())};
}

// The room a style gives the text of a button, check box or radio button.
QRect ButtonTextRoom(QAbstractButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  QStyle::SubElement room = QStyle::SE_PushButtonContents;
  if (qobject_cast<QCheckBox*>(button) != nullptr) room = QStyle::SE_CheckBoxContents;
  if (qobject_cast<QRadioButton*>(button) != nullptr) room = QStyle::SE_RadioButtonContents;
  return button->style()->subElementRect(room, &option, button);
}

// The room of a drop-down's current item: the edit field less the pixel at each side that the
// style leaves.
QRect ComboTextRoom(QComboBox* combo) {
  QStyleOptionComboBox option;
  option.initFrom(combo);
  option.frame = combo->hasFrame();
  option.currentText = combo->currentText();
  return combo->style()
      ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
      .adjusted(1, 0, -1, 0);
}

bool IsOneLine(const QString& text) { return !text.contains(QLatin1Char('\n')); }

// A line fits when its ink does: a glyph's blank side may stick out of the box.
bool FitsOneLine(const QWidget* widget, const QString& text, int room) {
  return IsOneLine(text) && widget->fontMetrics().boundingRect(text).width() <= room;
}

// A label's text shows whole when its lines (as wrapped, if it wraps) fit the width and, when
// there are several, the height too.
bool LabelShowsWhole(QLabel* label) {
  const int margin = label->margin();
  const QRect box = label->contentsRect().adjusted(margin, margin, -margin, -margin);
  const QString text = label->text();
  if (!label->wordWrap() && IsOneLine(text)) return FitsOneLine(label, text, box.width());
  const int flags = static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
  const QRect needed = label->fontMetrics().boundingRect(box, flags, text);
  return needed.width() <= box.width() && needed.height() <= box.height();
}

bool GroupTitleShowsWhole(QGroupBox* box) {
  QStyleOptionGroupBox option;
  option.initFrom(box);
  option.text = box->title();
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  option.lineWidth = 1;
  const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
  return box->rect().contains(title);
}

// The whole text a control shows and whether its box shows it whole; nothing for controls
// without a fixed text.
struct ShownText {
  QString whole;
  bool fits = true;
  bool wraps = false;
};

std::optional<ShownText> TextOf(QWidget* widget, ControlKind kind) {
  if (kind == ControlKind::PictureBox) return std::nullopt;
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    return ShownText{label->text(), LabelShowsWhole(label), label->wordWrap()};
  }
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    return ShownText{button->text(), FitsOneLine(button, button->text(), ButtonTextRoom(button).width())};
  }
  if (auto* box = qobject_cast<QGroupBox*>(widget)) return ShownText{box->title(), GroupTitleShowsWhole(box)};
  if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    return ShownText{combo->currentText(), FitsOneLine(combo, combo->currentText(), ComboTextRoom(combo).width())};
  }
  return std::nullopt;
}

// The items that the drop-down's open list cuts.
void AddItemsCutInTheList(QComboBox* combo, const std::string& where, std::vector<std::string>& cut) {
  combo->showPopup();
  QAbstractItemView* list = combo->view();
  for (int i = 0; i < combo->count(); ++i) {
    const QModelIndex item = list->model()->index(i, combo->modelColumn(), list->rootIndex());
    if (list->visualRect(item).width() < list->sizeHintForIndex(item).width()) {
      cut.push_back(where + " list: " + combo->itemText(i).toStdString());
    }
  }
  combo->hidePopup();
}

TEST(WindowTextsTest, EveryFixedTextOfEveryWindowShowsWholeOrElidedWithItsWholeTextInATooltip) {
  std::vector<std::string> cut;  // texts not whole on screen, with what was drawn
  for (const WindowSpec* spec : AllWindowSpecs()) {
    ControlModel model(spec->id, spec->controls);
    ControlWindow window(*spec, model);
    window.show();
    for (const ControlSpec& control : spec->controls) {
      auto* widget = qobject_cast<QWidget*>(window.Control(QString::fromStdString(control.name)));
      if (widget == nullptr) continue;
      const std::string where = spec->id + " " + control.name;
      if (auto* combo = qobject_cast<QComboBox*>(widget)) AddItemsCutInTheList(combo, where, cut);
      const std::optional<ShownText> text = TextOf(widget, control.kind);
      if (!text || text->whole.isEmpty()) continue;
      const Drawn drawn = DrawnText(widget);
      const bool whole_drawn = text->fits && (drawn.text == text->whole || !IsOneLine(text->whole) || text->wraps);
      const bool elided = !text->fits && drawn.text.contains(kElision) && widget->toolTip() == text->whole;
      if (!drawn.inside || !(whole_drawn || elided)) {
        cut.push_back(where + ": " + text->whole.toStdString() + " (drawn: " + drawn.text.toStdString() +
                      (drawn.inside ? "" : ", partly outside the box") +
                      ", tooltip: " + widget->toolTip().toStdString() + ")");
      }
    }
  }
  EXPECT_TRUE(cut.empty()) << cut.size() << " texts cut:\n"
                           << [&] {
                                std::string all;
                                for (const std::string& line : cut) all += "  " + line + "\n";
                                return all;
                              }();
}

// A drop-down whose box cuts some of its items: whichever item is current, by the user's
// choice or the program's, the tooltip holds its whole text exactly when the box cuts it.
TEST(WindowTextsTest, ADropDownsTooltipFollowsItsCurrentItem) {
  const WindowSpec& spec = MainWindowSpec();
  ControlModel model(spec.id, spec.controls);
  ControlWindow window(spec, model);
  window.show();
  auto* combo = window.ControlAs<QComboBox>("组合框_找色键盘触发1");
  ASSERT_NE(combo, nullptr);
  int cut_items = 0;
  auto expect_tooltip_of_current = [&] {
    const std::optional<ShownText> text = TextOf(combo, ControlKind::Combo);
    ASSERT_TRUE(text);
    EXPECT_EQ(combo->toolTip(), text->fits ? QString() : text->whole) << text->whole.toStdString();
    cut_items += text->fits ? 0 : 1;
  };
  for (int i = 1; i < combo->count(); ++i) {
    combo->setCurrentIndex(i);  // as the user's choice does: the box's own signal
    expect_tooltip_of_current();
  }
  for (int i = combo->count() - 2; i >= 0; --i) {
    model.SetSelectedIndex("组合框_找色键盘触发1", i);  // the program's choice, through the binder
    ASSERT_EQ(combo->currentIndex(), i);
    expect_tooltip_of_current();
  }
  EXPECT_GT(cut_items, 0) << "the box shows every item whole: the case needs a box that cuts some";
}

// The status line with a text the program sets: what it draws starts and ends as the text
// does, fits the line, and the whole text is in its tooltip whenever part of it is left out.
struct StatusCase {
  const char* what;
  std::vector<std::pair<int, int>> held_elsewhere;  // hotkeys another program holds: (modifiers, key)
  QString head;
  QString tail;
};

void PrintTo(const StatusCase& status, std::ostream* out) { *out << status.what; }

class StatusLineTest : public ProgramWindowsTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusLineTest, KeepsTheBeginningAndTheEndOfItsText) {
  auto other = desktop->CreateHotkeys();
  int id = 0;
  for (const auto& [modifiers, key] : GetParam().held_elsewhere) ASSERT_TRUE(other->Register(++id, modifiers, key));
  Start();
  auto* status = windows->MainWindow().ControlAs<QLabel>(qs::control::标签_状态);
  ASSERT_NE(status, nullptr);
  const QString whole = QString::fromStdString(Controls().Text(qs::control::标签_状态));
  ASSERT_TRUE(whole.contains(GetParam().tail)) << whole.toStdString();
  const Drawn drawn = DrawnText(status);
  const QString shown = drawn.text.trimmed();
  EXPECT_TRUE(shown.startsWith(GetParam().head)) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(GetParam().tail)) << shown.toStdString();
  EXPECT_TRUE(drawn.inside) << shown.toStdString() << " is cut at the edge of the line";
  if (shown != whole.trimmed()) {
    EXPECT_EQ(status->toolTip(), whole) << shown.toStdString();
  }
}

constexpr int kF10 = 0x79;
constexpr int kF11 = 0x7A;
constexpr int kF12 = 0x7B;

INSTANTIATE_TEST_SUITE_P(Texts, StatusLineTest,
                         ::testing::Values(StatusCase{"welcome", {}, "欢迎使用青梭!", "https://qingsuo.example/"},
                                           StatusCase{"one hotkey taken", {{kHotkeyCtrl, kF10}}, "快捷键", "注册失败!"},
                                           StatusCase{"every hotkey taken",
                                                      {{kHotkeyCtrl, kF9},
                                                       {kHotkeyCtrl, kF10},
                                                       {kHotkeyCtrl, kF11},
                                                       {kHotkeyCtrl, kF12},
                                                       {kHotkeyNoModifier, kF10}},
                                                      "快捷键",
                                                      "注册失败!"}),
                         [](const ::testing::TestParamInfo<StatusCase>& test) {
                           std::string name = test.param.what;
                           for (char& c : name) c = c == ' ' ? '_' : c;
                           return name;
                         });

}  // namespace
}  // namespace qs::test
