#pragma once

#include <QImage>
#include <QObject>
#include <atomic>

#include "core/image.h"
#include "core/picture_model.h"

class QThread;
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
  void Flush();

  PictureModel& picture_;
  QWidget* box_;
  QThread* const gui_thread_;
  std::atomic<bool> flush_posted_{false};
  int subscription_ = 0;
};

}  // namespace qs
