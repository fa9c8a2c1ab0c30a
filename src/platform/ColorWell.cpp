/*
 * Paints the well in its fill colour inside a black border, and runs pressed on the presses its
 * Press mode accepts.
 */
#include "platform/ColorWell.h"

#include <QMouseEvent>
#include <QPainter>

void ColorWell::SetFillColor(const QColor& c) {
  fill_ = c;
  update();
}

void ColorWell::OnPaint(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), fill_);
  p.setPen(Qt::black);
  // Shrunk by one pixel so the border's right and bottom edges fall inside the widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ColorWell::OnMousePress(QMouseEvent* e) {
  if (press_ == Press::AnyButton) {
    e->accept();
    if (pressed) pressed();
  } else if (e->button() == Qt::LeftButton && pressed) {
    pressed();
  } else {
    QWidget::mousePressEvent(e);
  }
}
