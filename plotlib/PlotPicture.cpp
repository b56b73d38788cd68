/*
 * Hands a dialog picture's painting, and its left-button presses and drags, to the callbacks the
 * owning dialog sets. When a callback is unset, that event does nothing.
 */
#include "plotlib/PlotPicture.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/ui/DialogBuilder.h"

PlotPicture::PlotPicture(QWidget* parent) : QWidget(parent) {}

void PlotPicture::Register() {
  ui::RegisterControlClass(kClassName, [](QWidget* parent) { return new PlotPicture(parent); });
}

void PlotPicture::paintEvent(QPaintEvent*) {
  if (!paint) return;
  QPainter painter(this);
  paint(painter);
}

void PlotPicture::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && press) press(event->position().toPoint());
}

void PlotPicture::mouseMoveEvent(QMouseEvent* event) {
  // buttons() holds every button down during a move, while button() names only the one that caused
  // the event.
  if ((event->buttons() & Qt::LeftButton) && press) press(event->position().toPoint());
}
