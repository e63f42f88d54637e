#pragma once

#include <QImage>
#include <QWidget>

namespace qs {

// A drawing board (画板_): a plain area that holds other controls or shows a picture drawn
// at its top left corner (the magnified view, a captured still).
class Canvas : public QWidget {
  Q_OBJECT
 public:
  explicit Canvas(QWidget* parent = nullptr);
  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};

}  // namespace qs
