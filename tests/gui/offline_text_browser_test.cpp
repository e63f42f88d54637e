// The rich-text box of Browser controls reads no resource of the page it shows, and opens only
// web links, in the desktop's browser.
#include "app/gui/offline_text_browser.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QImage>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <memory>
#include <vector>

#include "gui/hostile_pictures.h"

namespace qs::test {
namespace {

// Stands in for the desktop's browser: keeps every address it is asked to open.
class OpenedUrls : public QObject {
  Q_OBJECT
 public:
  std::vector<QUrl> urls;
 public slots:
  void Open(const QUrl& url) { urls.push_back(url); }
};

// Each page draws red only through a resource it names: a picture or a style sheet in a local
// file. A plain box shows the red, which proves the page would read the file.
TEST(OfflineTextBrowser, ReadsNoPictureOrStyleSheetOfThePage) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QImage red(40, 40, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(folder.filePath("red.png")));
  QFile sheet(folder.filePath("red.css"));
  ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
  sheet.write("td { background-color: #ff0000; }");
  sheet.close();
  const QString base = QUrl::fromLocalFile(folder.path()).toString();
  const QString pages[] = {
      "<img src=\"" + base + "/red.png\" width=\"40\" height=\"40\">",
      "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"" + base +
          "/red.css\"></head><body><table><tr><td width=\"60\" height=\"30\">&nbsp;</td></tr></table></body></html>",
  };
  for (const QString& page : pages) {
    SCOPED_TRACE(page.toStdString());
    QTextBrowser plain;
    plain.resize(200, 100);
    plain.setHtml(page);
    ASSERT_GT(RedPixels(plain), 0) << "the page does draw from its file";
    OfflineTextBrowser box;
    box.resize(200, 100);
    box.setHtml(page);
    EXPECT_EQ(RedPixels(box), 0);
  }
}

// The layout loads a picture the document cannot give by its name itself; a downloaded page
// must not reach the user's files (or hang on a FIFO) that way, nor any other host.
TEST(OfflineTextBrowser, OpensNoPictureThePageNames) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QTcpServer remote;
  ASSERT_TRUE(remote.listen(QHostAddress::LocalHost));
  const QString remote_picture = QStringLiteral("http://127.0.0.1:%1/picture.png").arg(remote.serverPort());
  HostilePictures pictures(folder.path(), remote_picture);
  ASSERT_TRUE(pictures.Ready());
  OfflineTextBrowser box;
  box.resize(300, 200);
  box.setHtml(pictures.Page());
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  EXPECT_EQ(RedPixels(box), 0);
  EXPECT_TRUE(box.toPlainText().contains("log1 pictures"));
  QCoreApplication::processEvents();
  EXPECT_FALSE(remote.hasPendingConnections());
  EXPECT_EQ(pictures.Opened(), std::vector<std::string>{});
}

TEST(OfflineTextBrowser, AClickOnAWebLinkOpensItOutsideAndTheBoxStaysOnItsPage) {
  OpenedUrls opened;
  for (const char* scheme : {"http", "https", "file", "mailto", "ftp", "javascript"}) {
    QDesktopServices::setUrlHandler(scheme, &opened, "Open");
  }
  struct Case {
    const char* link;
    bool opens;
  };
  const Case cases[] = {
      {"http://news.example/a.htm", true}, {"https://news.example/b?c=1", true}, {"HTTPS://news.example/", true},
      {"file:///etc/hostname", false},     {"mailto:a@news.example", false},     {"ftp://news.example/x", false},
      {"javascript:alert(1)", false},      {"relative/page.htm", false},
  };
  OfflineTextBrowser box;
  box.resize(300, 80);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    opened.urls.clear();
    const QString page = QStringLiteral("<a href=\"%1\">XXXXXXXXXXXXXXXX</a>").arg(c.link);
    box.setHtml(page);
    QTextCursor cursor(box.document());
    cursor.setPosition(3);
    const QPoint inside_link = box.cursorRect(cursor).center();
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, inside_link);
    if (c.opens) {
      ASSERT_EQ(opened.urls.size(), 1u);
      EXPECT_EQ(opened.urls[0], QUrl(c.link));
    } else {
      EXPECT_TRUE(opened.urls.empty());
    }
    EXPECT_TRUE(box.source().isEmpty()) << "the box did not move to the link";
    EXPECT_EQ(box.toPlainText(), "XXXXXXXXXXXXXXXX");
  }
  for (const char* scheme : {"http", "https", "file", "mailto", "ftp", "javascript"}) {
    QDesktopServices::unsetUrlHandler(scheme);
  }
}

}  // namespace
}  // namespace qs::test

#include "offline_text_browser_test.moc"
