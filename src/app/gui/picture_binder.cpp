/*
 * A change in the model only posts to the folder; its flush calls Show(), which reads the model
 * afresh and fills whichever kind of box it was given.
 */
#include "app/gui/picture_binder.h"

#include <QLabel>
#include <QPixmap>
#include <optional>

#include "app/gui/canvas.h"

namespace qs {

QImage ToQImage(const Image& image) {
  if (image.Empty()) return {};
  QImage picture(image.width, image.height, QImage::Format_RGB32);
  for (int y = 0; y < image.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
    // The top byte is made opaque, as Format_RGB32 expects: 0x00FF8000 becomes 0xFFFF8000.
    for (int x = 0; x < image.width; ++x) line[x] = 0xFF000000u | image.At(x, y);
  }
  return picture;
}

PictureBinder::PictureBinder(PictureModel& picture, QWidget* box, QObject* parent)
    : QObject(parent), picture_(picture), box_(box), changed_(*this, [this](Changed&) { Show(); }) {
  Show();
  subscription_ = picture_.Subscribe([this] { changed_.Post([](Changed&) {}); });
}

// The callback captures this and posts to changed_, so it is unsubscribed here, before the members
// are destroyed.
PictureBinder::~PictureBinder() { picture_.Unsubscribe(subscription_); }

void PictureBinder::Show() {
  const std::optional<Image> image = picture_.Picture();
  const QImage shown = image ? ToQImage(*image) : QImage();
  if (auto* canvas = qobject_cast<Canvas*>(box_)) {
    canvas->SetPicture(shown);
  } else if (auto* label = qobject_cast<QLabel*>(box_)) {
    // No picture, or an empty one, wipes the label's old picture.
    if (shown.isNull()) {
      label->clear();
    } else {
      label->setPixmap(QPixmap::fromImage(shown));
    }
  }
}

}  // namespace qs
