#include "canvas/ImageView.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/CustomScrollBar.h"
#include "state/Global_vars.h"

// Placeholder pipeline; the canvas view replaces it.
ImageView::ImageView(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}
ImageView::~ImageView() = default;

void ImageView::ResetScrollbars() {}
void ImageView::ScrollX(int) {}
void ImageView::ScrollY(int) {}
void ImageView::Refresh(bool) { update(); }
void ImageView::clip() {}
void ImageView::SetCursor() {}
void ImageView::MouseEnter() {}
void ImageView::MouseExit() {}
bool ImageView::MouseWheel(int, int, int, int) { return false; }
void ImageView::AddFeedback(FeedbackItem item) { feedback_.push_back(std::move(item)); update(); }
void ImageView::ClearFeedback() { feedback_.clear(); }

void ImageView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.drawImage(0, 0, Global_vars::map);
  for (auto& f : feedback_) f(p);
}
void ImageView::enterEvent(QEnterEvent*) { MouseEnter(); }
void ImageView::leaveEvent(QEvent*) { MouseExit(); }
void ImageView::mousePressEvent(QMouseEvent* e) { MouseDown(e->position().toPoint().x(), e->position().toPoint().y()); }
void ImageView::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (e->buttons() & Qt::LeftButton) MouseDrag(p.x(), p.y());
  else MouseMove(p.x(), p.y());
}
void ImageView::mouseReleaseEvent(QMouseEvent* e) { MouseUp(e->position().toPoint().x(), e->position().toPoint().y()); }
void ImageView::wheelEvent(QWheelEvent* e) {
  const QPoint p = e->position().toPoint();
  if (MouseWheel(p.x(), p.y(), -e->angleDelta().x() / 40, -e->angleDelta().y() / 40)) e->accept();
}
