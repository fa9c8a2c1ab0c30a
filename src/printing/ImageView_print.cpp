// The print area on the chart as the print job will cut it: the grid's outline and, at
// every seam, the two lines bounding the band both pages print. Drawn as feedback, so the
// next refresh wipes it.
#include <QPainter>
#include <algorithm>

#include "canvas/ImageView.h"
#include "printing/PageGrid.h"
#include "state/Global_vars.h"

namespace G = Global_vars;

void ImageView::DrawTiledRect() {
  // Before any page setup, or with a print scale that cannot be cut, there is nothing to show.
  const std::optional<PageGrid> grid = ComputePageGrid(PageGridInputs::FromGlobals());
  if (!grid) return;
  PreviewDrawing d = PreviewLines(*grid, G::scale_factor, G::dX, G::dY);
  // Far off the canvas every line is as good as a million pixels away; the painter's fixed
  // point arithmetic is not made for the Integer range.
  constexpr int kFar = 1 << 20;
  const auto near = [](long long v) { return int(std::clamp<long long>(v, -kFar, kFar)); };
  for (QLine& l : d.lines) l = QLine(near(l.x1()), near(l.y1()), near(l.x2()), near(l.y2()));
  AddFeedback([d, near](QPainter& p) {
    p.save();
    p.setPen(QPen(QColor(0, 0, 255), 1));
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, false);
    // An outline w x h covers w x h pixels.
    const auto& o = d.outline;
    if (o.w > 0 || o.h > 0) {
      const int l = near(o.x), t = near(o.y);
      const int r = near(o.x + std::max(o.w - 1LL, 0LL)), b = near(o.y + std::max(o.h - 1LL, 0LL));
      p.drawRect(QRect(l, t, r - l, b - t));  // stroked: one pixel wider and higher than the QRect
    }
    for (const QLine& l : d.lines) p.drawLine(l);
    p.restore();
  });
}
