#include "waypoints/LabelPatch.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <cmath>

#include "state/Numbers.h"

using Numbers::CInt;

namespace {

constexpr double kCorner = 6;       // corner width and height of every box shape
constexpr int kInset = 4;           // the bordered box is this much smaller than the box
constexpr int kBorder = 4;          // its border width
constexpr int kLeader = 6;          // pen width of the leader
const QColor kGrey(100, 100, 100);  // mask grey of the translucent parts
// Beyond this many pixels a patch is not made: a picture and mask of more than a gigabyte
// would take the memory the chart needs.
constexpr qint64 kMaxPatchPixels = qint64(1) << 28;

// One side of the patch: where it starts (chart or offset), its length and the box
// centre in it, for the box centre c (from the waypoint at p) and box length b.
void Side(int p, int c, int b, int* start, int* length, int* centre) {
  const double half = b / 2.0;
  if (c - half > 0) {  // the box lies wholly after the waypoint
    *start = p;
    *centre = c;
    *length = CInt(c + half);
  } else {
    *start = CInt(p + (c - half));
    *centre = CInt(half);
    *length = c + half > 0 ? b : CInt(std::fabs(double(c)) + half);  // spans it, or wholly before
  }
}

QFont LabelFont(int pixelSize, bool bold) {
  QFont f(QStringLiteral("Helvetica"));
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  return f;
}

// The rounded box shape centred on the box centre.
QRectF Shape(const LabelPatchGeometry& g, int w, int h) {
  return QRectF(g.Tx - w / 2.0, g.Ty - h / 2.0, w, h);
}

void DrawShape(QPainter& p, const QRectF& r, const QColor& fill, const QColor& border, int borderWidth) {
  if (borderWidth > 0) {
    QPen pen(border, borderWidth);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
  } else {
    p.setPen(Qt::NoPen);
  }
  p.setBrush(fill);
  p.drawRoundedRect(r, kCorner / 2, kCorner / 2);
}

void DrawLeader(QPainter& p, const LabelPatchGeometry& g, const QColor& c) {
  QPen pen(c, kLeader);
  pen.setCapStyle(Qt::FlatCap);
  p.setPen(pen);
  p.drawLine(QPoint(g.Tx, g.Ty), g.P);
}

void DrawTriangles(QPainter& p, const LabelPatchGeometry& g, const QColor& c) {
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawPolygon(g.A.data(), 3);
  p.drawPolygon(g.B.data(), 3);
}

// The frame on the picture (pic) and on the mask (mask), by frame type.
void DrawFrame(QPainter& pic, QPainter& mask, const LabelPatchInput& in, const LabelPatchGeometry& g) {
  const int BW = in.layout.WPBoxWidth, BH = in.layout.WPBoxHeight;
  const QRectF box = Shape(g, BW, BH);
  const QRectF inset = Shape(g, BW - kInset, BH - kInset);
  switch (in.F) {
    case 1:
    case 2:
    case 3:
    case 4: {
      const bool translucent = in.F == 2 || in.F == 4;
      DrawShape(pic, box, in.boxColor, {}, 0);
      DrawShape(mask, box, translucent ? kGrey : Qt::black, {}, 0);
      if (in.F >= 3) {
        DrawTriangles(pic, g, in.boxColor);
        DrawTriangles(mask, g, translucent ? kGrey : Qt::black);
      }
      break;
    }
    case 5:
    case 6:
    case 7:
      DrawLeader(pic, g, in.textColor);
      DrawLeader(mask, g, Qt::black);
      DrawShape(pic, inset, in.boxColor, in.textColor, kBorder);
      if (in.F == 5) DrawShape(mask, inset, Qt::black, {}, 0);
      else if (in.F == 6) DrawShape(mask, inset, kGrey, Qt::black, in.target == PatchTarget::Map ? kBorder : 0);
      else DrawShape(mask, inset, Qt::white, Qt::black, kBorder);
      break;
    case 8:
      DrawLeader(pic, g, in.boxColor);
      DrawLeader(mask, g, Qt::black);
      DrawShape(mask, box, Qt::white, {}, 0);
      break;
    default:  // text alone
      break;
  }
}

}  // namespace

LabelPatchGeometry LabelPatchLayout(const LabelPatchInput& in) {
  LabelPatchGeometry g;
  const WPBoxLayout& L = in.layout;
  Side(in.x, L.WPTextX, L.WPBoxWidth, &g.WPBoxLeft, &g.width, &g.Tx);
  Side(in.y, L.WPTextY, L.WPBoxHeight, &g.WPBoxTop, &g.height, &g.Ty);
  g.P = QPoint(CInt(double(g.Tx) - L.WPTextX), CInt(double(g.Ty) - L.WPTextY));
  g.h = CInt(in.s / 2);
  auto off = [](int a, double b) { return CInt(a + b); };  // never wraps
  g.A = {g.P, QPoint(off(g.Tx, -double(g.h)), g.Ty), QPoint(off(g.Tx, g.h), g.Ty)};
  g.B = {g.P, QPoint(g.Tx, off(g.Ty, -double(g.h))), QPoint(g.Tx, off(g.Ty, g.h))};

  // Baselines: the first lies the type size below the block's top; each further line
  // steps down by its size with the leading. An empty line takes no room.
  const double s = in.s;
  const double t = in.metrics.SubTextscale * s;
  const double step = t * (1 + in.metrics.Leading);
  g.boldSize = CInt(s);
  g.plainSize = CInt(t);
  const int X0 = CInt(g.Tx - L.WPTextWidth / 2.0);
  const double T = g.Ty - L.WPTextHeight / 2.0;
  int b = 0;
  if (!in.line[1].isEmpty()) {
    b = CInt(s);
    g.runs.push_back({1, QPoint(X0, CInt(T + b)), true});
  }
  if (L.Combine) {
    // Line 2 on line 1's baseline, behind line 1's estimated width.
    if (in.line[1].isEmpty()) b = CInt(b + t);
    const int x = CInt(g.Tx - L.WPTextWidth / 2.0 + s * in.metrics.HBold * in.line[1].size());
    if (!in.line[2].isEmpty()) g.runs.push_back({2, QPoint(x, CInt(T + b)), false});
  } else if (!in.line[2].isEmpty()) {
    b = CInt(b + step);
    g.runs.push_back({2, QPoint(X0, CInt(T + b)), false});
  }
  for (int i = 3; i <= 5; ++i) {
    if (in.line[size_t(i)].isEmpty()) continue;
    b = CInt(b + step);
    g.runs.push_back({i, QPoint(X0, CInt(T + b)), false});
  }
  return g;
}

LabelPatch MakeLabelPatch(const LabelPatchInput& in) {
  if (in.target == PatchTarget::Map) Global_vars::FrameStyleCount = 9;
  return RenderLabelPatch(in);
}

LabelPatch RenderLabelPatch(const LabelPatchInput& in) {
  const LabelPatchGeometry g = LabelPatchLayout(in);
  LabelPatch out;
  out.WPBoxLeft = g.WPBoxLeft;
  out.WPBoxTop = g.WPBoxTop;
  out.Tx = g.Tx;
  out.Ty = g.Ty;
  if (g.width <= 0 || g.height <= 0 || qint64(g.width) * g.height > kMaxPatchPixels) return out;

  QImage pic(g.width, g.height, QImage::Format_RGB32);
  QImage mask(g.width, g.height, QImage::Format_Grayscale8);
  if (pic.isNull() || mask.isNull()) return out;
  // The picture starts in the text colour, so that the soft edges of glyphs drawn on the
  // bare chart blend into the chart and not into some other colour.
  pic.fill(in.textColor);
  mask.fill(255);  // clear wherever nothing is drawn
  {
    QPainter pp(&pic);
    QPainter mp(&mask);
    for (QPainter* p : {&pp, &mp}) p->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    DrawFrame(pp, mp, in, g);

    // Text last, opaque on both: in the text colour on the picture, black on the mask.
    pp.setPen(in.textColor);
    mp.setPen(Qt::black);
    for (int bold = 1; bold >= 0; --bold) {
      const int size = bold ? g.boldSize : g.plainSize;
      if (size <= 0) continue;
      const QFont f = LabelFont(size, bold);
      pp.setFont(f);
      mp.setFont(f);
      for (const LabelRun& r : g.runs) {
        if (r.bold != bool(bold)) continue;
        pp.drawText(r.at, in.line[size_t(r.line)]);
        mp.drawText(r.at, in.line[size_t(r.line)]);
      }
    }
  }
  out.Patch = {std::move(pic), std::move(mask)};
  return out;
}
