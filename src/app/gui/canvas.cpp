/*
 * Keeps the picture last set and repaints it unscaled at the top left; a null picture draws
 * nothing.
 */
#include "app/gui/canvas.h"

#include <QPainter>

namespace qs {

Canvas::Canvas(QWidget* parent) : QWidget(parent) {}

void Canvas::SetPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

void Canvas::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (picture_.isNull()) return;
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
}

}  // namespace qs
