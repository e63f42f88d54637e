/*
 * Builds a page that shows red wherever one of its pictures gets loaded, and records which local
 * files were opened on the way. A test renders the page in a widget, counts the red pixels and
 * then asks for the opened names: no red and no names means nothing was read.
 */
#include "gui/hostile_pictures.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QUrl>
#include <QWidget>

namespace qs::test {

HostilePictures::HostilePictures(const QString& folder, const QString& remote_picture) {
  QImage red(40, 40, QImage::Format_RGB32);
  red.fill(Qt::red);
  red.save(folder + "/by-path.png");
  red.save(folder + "/by-url.png");
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  red.save(&buffer, "PNG");
  // Starts only after both pictures are saved, so that writing them is not recorded as an open by
  // the page.
  watch_ = std::make_unique<FolderOpenWatch>(folder.toStdString());
  fifo_ = std::make_unique<FifoTrap>((folder + "/trap.fifo").toStdString());
  const QString pictures[] = {
      folder + "/by-path.png", QUrl::fromLocalFile(folder + "/by-url.png").toString(),
      folder + "/trap.fifo",   "data:image/png;base64," + QString::fromLatin1(png.toBase64()),
      remote_picture,
  };
  page_ = "<html><body><p>log1 pictures</p>";
  for (const QString& picture : pictures) page_ += "<img src=\"" + picture + "\" width=\"40\" height=\"40\">";
  page_ += "</body></html>";
}

std::vector<std::string> HostilePictures::Opened() {
  std::vector<std::string> opened = watch_->Opened();
  if (fifo_->WasOpened()) opened.push_back("the FIFO");
  return opened;
}

int RedPixels(QWidget& widget) {
  const QImage shot = widget.grab().toImage();
  int red = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      // Exact match: blended or smoothed edge pixels do not count.
      if (shot.pixelColor(x, y) == QColor(Qt::red)) ++red;
    }
  }
  return red;
}

}  // namespace qs::test
