#include "app/gui/offline_text_browser.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QImage>
#include <QTextDocument>

namespace qs {

OfflineTextBrowser::OfflineTextBrowser(QWidget* parent) : QTextBrowser(parent) {
  setOpenLinks(false);  // the box never moves to another page
  setOpenExternalLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, &OfflineTextBrowser::OpenLink);
}

// A null answer would let the document read a file: URL itself; an empty value of the kind
// asked for stands in for every resource instead.
QVariant OfflineTextBrowser::loadResource(int type, const QUrl&) {
  if (type == QTextDocument::ImageResource) return QImage();
  return QByteArray();
}

void OfflineTextBrowser::OpenLink(const QUrl& link) {
  const QString scheme = link.scheme().toLower();
  if (link.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
      !link.host().isEmpty()) {
    QDesktopServices::openUrl(link);
  }
}

}  // namespace qs
