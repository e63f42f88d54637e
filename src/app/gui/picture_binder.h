#pragma once

#include <QImage>
#include <QObject>

#include "app/gui/gui_thread_folder.h"
#include "core/image.h"
#include "core/picture_model.h"

class QWidget;

namespace qs {

// The picture of an Image (pixels 0x00RRGGBB), for the screen.
QImage ToQImage(const Image& image);

// Shows a PictureModel in a picture box (QLabel) or drawing board (Canvas): the newest
// picture, on the GUI thread; pictures shown faster than the GUI repaints are skipped.
// The model must outlive the binder; the binder unsubscribes in its destructor.
class PictureBinder : public QObject {
  Q_OBJECT
 public:
  PictureBinder(PictureModel& picture, QWidget* box, QObject* parent = nullptr);
  ~PictureBinder() override;

 private:
  void Show();

  PictureModel& picture_;
  QWidget* box_;
  // Nothing to fold: whenever it runs, the flush shows the newest picture.
  struct Changed {};
  GuiThreadFolder<Changed> changed_;
  int subscription_ = 0;
};

}  // namespace qs
