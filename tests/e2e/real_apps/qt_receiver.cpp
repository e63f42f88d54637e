// A Qt Widgets window with a button and an entry that writes what reaches it, one line each, to
// a file: ready X Y W H (the button in the window's client coordinates), clicked, text CONTENT,
// key Return. With "lines" after the title it writes only what the entry holds when Return
// reaches it, as "line CONTENT", and empties the entry (for long texts typed line by line).
// Usage: qt_receiver REPORT_FILE TITLE [lines]
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <cstdio>

namespace {

class Report {
 public:
  explicit Report(const QString& path) : file_(path) { file_.open(QIODevice::Append | QIODevice::Text); }
  void Say(const QString& line) {
    file_.write(line.toUtf8());
    file_.write("\n");
    file_.flush();
  }
  bool IsOpen() const { return file_.isOpen(); }

 private:
  QFile file_;
};

// Writes every mouse press the application gets, so a lost click shows whether it reached the
// window at all and where.
class PressWitness : public QObject {
 public:
  explicit PressWitness(Report& report) : report_(report) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
      const auto* press = static_cast<QMouseEvent*>(event);
      const QPoint at = press->globalPosition().toPoint();
      report_.Say(QStringLiteral("%1 %2 at %3,%4")
                      .arg(type == QEvent::MouseButtonPress ? "pressed" : "released")
                      .arg(watched->metaObject()->className())
                      .arg(at.x())
                      .arg(at.y()));
    } else if (watched->isWindowType() &&
               (type == QEvent::Enter || type == QEvent::Leave || type == QEvent::FocusIn || type == QEvent::Expose)) {
      report_.Say(QStringLiteral("window event %1").arg(static_cast<int>(type)));
    }
    return false;
  }

 private:
  Report& report_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc < 3) {
    std::fputs("usage: qt_receiver REPORT_FILE TITLE [lines]\n", stderr);
    return 2;
  }
  Report report(QString::fromLocal8Bit(argv[1]));
  if (!report.IsOpen()) {
    std::fputs("qt_receiver: cannot open the report file\n", stderr);
    return 1;
  }
  PressWitness witness(report);
  application.installEventFilter(&witness);
  QWidget window;
  window.setWindowTitle(QString::fromUtf8(argv[2]));
  auto* layout = new QVBoxLayout(&window);
  auto* button = new QPushButton(QStringLiteral("Press"));
  // The button takes no focus when clicked, so typed text goes to the entry whatever the clicks do.
  button->setFocusPolicy(Qt::NoFocus);
  auto* entry = new QLineEdit;
  layout->addWidget(button);
  layout->addWidget(entry);
  QObject::connect(button, &QPushButton::clicked, [&report] { report.Say(QStringLiteral("clicked")); });
  if (argc > 3 && QByteArray(argv[3]) == "lines") {
    QObject::connect(entry, &QLineEdit::returnPressed, [&report, entry] {
      report.Say(QStringLiteral("line ") + entry->text());
      entry->clear();
    });
  } else {
    QObject::connect(entry, &QLineEdit::textChanged,
                     [&report](const QString& text) { report.Say(QStringLiteral("text ") + text); });
    QObject::connect(entry, &QLineEdit::returnPressed, [&report] { report.Say(QStringLiteral("key Return")); });
  }
  window.resize(320, 120);
  window.show();
  entry->setFocus();
  // Told once the window is on the screen and laid out.
  QTimer ready;
  QObject::connect(&ready, &QTimer::timeout, [&] {
    if (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) return;
    ready.stop();
    const QPoint at = button->mapTo(&window, QPoint(0, 0));
    report.Say(QStringLiteral("ready %1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(button->width()).arg(button->height()));
  });
  ready.start(20);
  return QApplication::exec();
}
