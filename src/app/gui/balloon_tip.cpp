/*
 * Shows hints through QToolTip, which the whole application shares, so hiding also takes down
 * another widget's tip.
 */
#include "app/gui/balloon_tip.h"

#include <QToolTip>
#include <QWidget>

namespace qs {

void BalloonTip::ShowAt(QWidget* at, const QString& text) {
  if (at == nullptr) return;
  QToolTip::showText(at->mapToGlobal(QPoint(at->width() / 2, at->height())), text, at);
}

void BalloonTip::Hide() { QToolTip::hideText(); }

}  // namespace qs
