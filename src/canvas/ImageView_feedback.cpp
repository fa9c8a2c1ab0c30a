// Tool feedback on the canvas while the mouse button is down: auto-pan past the edge,
// the loupe and the legend outline. The loupe and the outline are drawn through the
// canvas's feedback list, so the next Refresh wipes them.
#include <QCursor>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "canvas/CanvasLayers.h"
#include "canvas/ImageView.h"
#include "canvas/PointerHover.h"
#include "platform/CustomScrollBar.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "state/Services.h"

namespace G = Global_vars;
using Numbers::CInt;

// ---- auto-pan --------------------------------------------------------------------------

void ImageView::AutoPan(int x, int y) {
  const int hw = CInt(width() / 2.0), hh = CInt(height() / 2.0);
  const int dx = x - hw, dy = y - hh;
  const int adx = std::abs(dx), ady = std::abs(dy);
  const auto sign = [](int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); };
  // Plain assignments of the bars' values: each bar's change event scrolls the view.
  const auto move = [](CustomScrollBar* bar, double value) {
    if (bar) bar->setValue(CInt(value));
  };

  if (ady > hh) {  // above or below the canvas: the vertical overshoot decides
    const int e = ady - hh;
    dragging = true;
    if (HorzScrollbar) move(HorzScrollbar, HorzScrollbar->value() + double(dx) * e / ady);
    if (VertScrollbar) move(VertScrollbar, VertScrollbar->value() + double(sign(dy)) * e);
    dragging = false;
    Refresh(false);
  } else if (adx > hw) {  // left or right of the canvas
    const int e = adx - hw;
    dragging = true;
    if (HorzScrollbar) move(HorzScrollbar, HorzScrollbar->value() + double(sign(dx)) * e);
    if (VertScrollbar) move(VertScrollbar, VertScrollbar->value() + double(dy) * e / adx);
    dragging = false;
    Refresh(false);
  }
}

// ---- loupe ---------------------------------------------------------------------------------

namespace {

// Lives exactly as long as the loupe's item in the feedback list: when a refresh drops
// the loupe, the pointer that the loupe hid comes back.
struct LupeShown {
  QPointer<ImageView> view;
  QCursor before;
  ~LupeShown() {
    if (view && view->cursor().shape() == Qt::BlankCursor) view->setCursor(before);
  }
};

}  // namespace

void ImageView::DrawLupe(int x, int y) {
  if (x == G::LastX && y == G::LastY && !G::lupeon) return;
  if (G::Lupe.IsNull()) return;
  const double sf = G::scale_factor;
  const int lw = G::Lupe.image.width(), lh = G::Lupe.image.height();

  // The chart point under the pointer.
  const int px = CInt(x / sf + G::dX), py = CInt(y / sf + G::dY);

  // The bounding box of the previous and the new loupe square, canvas pixels.
  const int left = CInt(std::min(G::LastX - lw / 2.0, x - lw / 2.0));
  const int top = CInt(std::min(G::LastY - lh / 2.0, y - lh / 2.0));
  const int w = CInt(lw + std::abs(double(G::LastX) - x));
  const int h = CInt(lh + std::abs(double(G::LastY) - y));

  // The view without any loupe: MapScaled as the canvas shows it, white beyond its edges.
  QImage patch(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
  patch.fill(Qt::white);
  {
    const QRect src(CInt(G::dX * sf + left), CInt(G::dY * sf + top), w, h);
    const QRect part = src.intersected(G::MapScaled.rect());
    if (!part.isEmpty()) {
      QPainter p(&patch);
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.drawImage(part.topLeft() - src.topLeft(), G::MapScaled, part);
    }
  }

  // The bare chart at full resolution around that point; white where there is no chart.
  G::Lupe.image.fill(Qt::white);
  const int cw = G::map.width(), ch = G::map.height();
  if (px >= 0 && py >= 0 && px < cw && py < ch) {
    const QRect src(CInt(px - lw / 2.0), CInt(py - lh / 2.0), lw, lh);
    const QRect part = src.intersected(G::map.rect());
    if (!part.isEmpty()) {
      QPainter p(&G::Lupe.image);
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.drawImage(part.topLeft() - src.topLeft(), G::map, part);
    }
  }
  {
    QPainter p(&G::Lupe.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 30, 30), 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(1.5, 1.5, lw - 3, lh - 3));  // the rim inside the square
  }
  {
    QPainter p(&patch);
    p.drawImage(QPoint(std::max(x - G::LastX, 0), std::max(y - G::LastY, 0)), PointerMarks::Converted(G::Lupe));
  }

  Patch = patch;
  LupePatchRect = QRect(left, top, w, h);
  lupeView_ = patch;
  lupeAt_ = LupePatchRect.topLeft();
  if (lupeShown_.expired()) {
    // One item draws the latest patch until the next refresh drops it.
    auto shown = std::make_shared<LupeShown>();
    shown->view = this;
    shown->before = cursor();
    lupeShown_ = shown;
    setCursor(Qt::BlankCursor);
    AddFeedback([this, shown](QPainter& p) { p.drawImage(lupeAt_, lupeView_); });
  } else {
    update(LupePatchRect);
  }

  G::LastX = x;
  G::LastY = y;
}

// ---- legend outline ------------------------------------------------------------------------

void ImageView::DrawLegendRect(int x, int y) {
  const double sf = G::scale_factor;
  const int w = CInt(G::LegendWidth * sf), h = CInt(G::LegendHeight * sf);
  AddFeedback([x, y, w, h](QPainter& p) {
    p.save();
    p.setPen(QColor(255, 0, 40));
    p.setBrush(Qt::NoBrush);
    // An outline w x h pixels with its top-left pixel at (x, y).
    p.drawRect(QRect(x, y, std::max(w - 1, 0), std::max(h - 1, 0)));
    p.restore();
  });
  Services::Call(CanvasLayers::PrintAreaPreview, *this);
}
