#include "printing/PageDecorations.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

#include "state/Numbers.h"

using Numbers::CInt;

DecorationLayout LayOutDecorations(const DecorationInputs& in) {
  DecorationLayout l;
  const double s = in.s;
  const int W = in.W, P = in.P, V = in.V, H = in.H;
  const int pages = in.rows * in.columns;
  l.n = in.r * in.columns + in.c + 1;

  if (in.header) {
    l.header = true;
    l.pen = CInt(1 * s);
    l.frame = QRect(0, 0, W, H);
    l.textSize = CInt(10 * s);
    int x = CInt(20 * s);
    if (W >= 440 * s && !in.logoSize.isEmpty()) {
      const double k = (H - 4 * s) / in.logoSize.height();
      l.logo = QRect(CInt(5 * s), CInt(2 * s), CInt(in.logoSize.width() * k), CInt(in.logoSize.height() * k));
      x = CInt(in.logoSize.width() * k + 40 * s);
    }
    // The chart's name without its extension: the last four characters, never more than there are.
    const QString map = in.mapFileName.chopped(std::min<qsizetype>(4, in.mapFileName.size()));
    l.texts.push_back({QStringLiteral("Map: ") + map, x, CInt(0.4 * H)});
    l.texts.push_back({QStringLiteral("File: ") + in.docFileName, x, CInt(0.8 * H)});
    if (W > 300 * s) {
      const int dx = CInt(W - (H + 100 * s));
      l.texts.push_back({QStringLiteral("Date: ") + in.dateText, dx, CInt(0.4 * H)});
      l.texts.push_back({QStringLiteral("Page %1 of %2").arg(l.n).arg(pages), dx, CInt(0.8 * H)});
      // The number box covers the band's right end; these two lines stop a little before it.
      l.rightRoom = std::max(0, CInt(W - V / 2.0) - dx - std::max(1, CInt(2 * s)));
    }
  }

  if (in.arrows) {
    const double TS = 14 * s;
    l.t = CInt(16 * s);
    l.d = CInt(22 * s);
    l.e = CInt(W / (20 * s));
    l.m = H + (P - H) / 2.0;
    const int t = l.t, d = l.d, e = l.e;
    const double m = l.m;
    const auto arrow = [&](QPoint apex, QPoint second, QPoint third, int label, int lx, int ly) {
      l.arrows.push_back({QPolygon({apex, second, third, apex}), {QString::number(label), lx, ly, TS}});
    };
    if (in.r > 0) {
      const int ax = CInt(W / 2.0 + e);
      arrow({ax, H}, {ax + t, H + 2 * t}, {ax - t, H + 2 * t}, l.n - in.columns, ax, CInt((H + d) + TS / 2.7));
    }
    if (in.c < in.columns - 1) {
      const int ay = CInt(m + e);
      arrow({W, ay}, {W - 2 * t, ay + t}, {W - 2 * t, ay - t}, l.n + 1, W - d, CInt(m + e + TS / 2.3));
    }
    if (in.r < in.rows - 1) {
      const int ax = CInt(W / 2.0 - e);
      arrow({ax, P}, {ax - t, P - 2 * t}, {ax + t, P - 2 * t}, l.n + in.columns, ax, CInt(P + TS / 2.3 - d));
    }
    if (in.c > 0) {
      const int ay = CInt(m - e);
      arrow({0, ay}, {2 * t, ay - t}, {2 * t, ay + t}, l.n - 1, d, CInt(m - e + TS / 2.3));
    }
  }

  if (in.header || in.arrows) {
    l.box = true;
    const int side = CInt(V / 2.0);
    l.boxRect = QRect(CInt(W - V / 2.0), 0, side, side);
    const double TS = 20 * s;
    l.number = {QString::number(l.n), CInt(W - V / 4.0), CInt(V / 4.0 + TS / 2.5), TS};
  }
  return l;
}

namespace {

// The label shape: "Helvetica" bold, its text centred on x with its baseline on y. The painter
// keeps its font and pen: it lives on from page to page, and the next page's header is drawn in
// the surface's own font.
void DrawLabel(QPainter& p, const DecorationLayout::Label& label, const QColor& colour) {
  QFont f(QStringLiteral("Helvetica"));
  f.setStyleHint(QFont::SansSerif);
  f.setBold(true);
  f.setPixelSize(std::max(1, Numbers::Round(label.size)));
  p.save();
  p.setFont(f);
  p.setPen(colour);
  const double advance = QFontMetricsF(f, p.device()).horizontalAdvance(label.text);
  p.drawText(QPointF(label.x - advance / 2, label.y), label.text);
  p.restore();
}

// A header text on one line within room dots: at a smaller size when it would run further
// (a long date format), cut short with an ellipsis when even the smallest size would.
void DrawFitted(QPainter& p, const DecorationLayout::Text& t, int room) {
  QFont f = p.font();
  auto width = [&p, &t](const QFont& font) { return QFontMetricsF(font, p.device()).horizontalAdvance(t.text); };
  if (room <= 0 || width(f) <= room) {
    p.drawText(QPoint(t.x, t.y), t.text);
    return;
  }
  const int full = f.pixelSize() > 0 ? f.pixelSize() : QFontMetrics(f, p.device()).height();
  const int least = std::max(1, full * 2 / 3);
  int size = full;
  while (size > least && width(f) > room) f.setPixelSize(--size);
  QString text = t.text;
  if (width(f) > room) text = QFontMetricsF(f, p.device()).elidedText(text, Qt::ElideRight, room);
  p.save();
  p.setFont(f);
  p.drawText(QPoint(t.x, t.y), text);
  p.restore();
}

}  // namespace

void DrawDecorations(QPainter& p, const DecorationLayout& l, const QImage& logo) {
  if (l.header) {
    QPen pen(Qt::black);
    pen.setWidth(l.pen);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The frame covers W x H dots, its pen inside the band.
    const QRect& f0 = l.frame;
    const int w = std::max(1, l.pen);
    p.fillRect(QRect(f0.left(), f0.top(), f0.width(), w), Qt::black);
    p.fillRect(QRect(f0.left(), f0.bottom() - w + 1, f0.width(), w), Qt::black);
    p.fillRect(QRect(f0.left(), f0.top(), w, f0.height()), Qt::black);
    p.fillRect(QRect(f0.right() - w + 1, f0.top(), w, f0.height()), Qt::black);
    if (l.logo && !logo.isNull()) p.drawImage(*l.logo, logo);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(std::max(1, l.textSize));
    p.setFont(f);
    for (size_t i = 0; i < l.texts.size(); ++i) DrawFitted(p, l.texts[i], i >= 2 ? l.rightRoom : 0);
  }
  // Arrows are outlined with the pen of the moment, in black.
  QPen outline = p.pen();
  outline.setColor(Qt::black);
  for (const auto& a : l.arrows) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 220, 255));
    p.drawPolygon(a.points);
    p.setPen(outline);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(a.points);
    DrawLabel(p, a.label, Qt::black);
  }
  if (l.box) {
    p.fillRect(l.boxRect, Qt::black);
    DrawLabel(p, l.number, Qt::white);
  }
}
