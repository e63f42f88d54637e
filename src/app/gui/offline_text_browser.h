#pragma once

#include <QTextBrowser>
#include <QUrl>
#include <QVariant>

namespace qs {

// The rich-text box of Browser controls. It shows the HTML it is given and nothing more: no
// picture, style sheet or other resource is ever read, from the network or from a local file
// (a page from the web must not make the program read the user's files), and a click on an
// http or https link opens it in the desktop's browser instead of inside the box. Links of
// other kinds, and relative ones, do nothing.
class OfflineTextBrowser : public QTextBrowser {
  Q_OBJECT
 public:
  explicit OfflineTextBrowser(QWidget* parent = nullptr);

  QVariant loadResource(int type, const QUrl& name) override;

 private:
  void OpenLink(const QUrl& link);
};

}  // namespace qs
