#include "app/gui/offline_text_browser.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QImage>
#include <QTextDocument>

namespace qs {
namespace {

// What every resource a page names stands for. Never an empty picture: for one the layout
// tries the picture's name as a file itself, which would read local files, hang on a FIFO or
// show a picture of the user's.
QVariant Placeholder(int type) {
  if (type == QTextDocument::ImageResource) {
    QImage blank(1, 1, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    return blank;
  }
  return QByteArray();
}

// The box's document answers every resource itself, so no other loader (the document's own
// for file: and data: addresses) is ever asked.
class SealedDocument : public QTextDocument {
 public:
  using QTextDocument::QTextDocument;

 protected:
  QVariant loadResource(int type, const QUrl&) override { return Placeholder(type); }
};

}  // namespace

OfflineTextBrowser::OfflineTextBrowser(QWidget* parent) : QTextBrowser(parent) {
  auto* sealed = new SealedDocument(this);
  sealed->setDefaultFont(font());
  setDocument(sealed);
  setOpenLinks(false);  // the box never moves to another page
  setOpenExternalLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, &OfflineTextBrowser::OpenLink);
}

QVariant OfflineTextBrowser::loadResource(int type, const QUrl&) { return Placeholder(type); }

void OfflineTextBrowser::OpenLink(const QUrl& link) {
  const QString scheme = link.scheme().toLower();
  if (link.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
      !link.host().isEmpty()) {
    QDesktopServices::openUrl(link);
  }
}

}  // namespace qs
