// The task on the chart: every leg with its turnpoint marks, wind heading line and
// labels, and the Start, TP and Finish boxes, drawn onto the scaled chart buffer.
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include "canvas/ImageView.h"
#include "canvas/LegFigures.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "state/Services.h"

namespace {

using Numbers::CInt;

constexpr int kMarkRadius = 14;

// A chart position or size on the buffer at the current zoom.
int Z(double v) { return CInt(v * Global_vars::scale_factor); }

QFont TextFont(QPainter& p, double pixelSize, bool bold) {
  QFont f(QStringLiteral("Helvetica"));
  f.setStyleHint(QFont::SansSerif);
  f.setBold(bold);
  // Sizes are in buffer pixels and keep their fraction, whatever resolution the
  // buffer records.
  const int dpi = p.device() ? p.device()->logicalDpiY() : 72;
  f.setPointSizeF(pixelSize * 72.0 / (dpi > 0 ? dpi : 72));
  return f;
}

// A text centred horizontally on its point, its baseline through the point, turned
// clockwise by rotDeg about the point.
void DrawTextShape(QPainter& p, const QPoint& at, double rotDeg, const QString& text, const QColor& color) {
  const QFontMetricsF fm(p.font(), p.device());
  p.save();
  p.translate(at);
  if (rotDeg != 0) p.rotate(rotDeg);
  p.setPen(color);
  p.drawText(QPointF(-fm.horizontalAdvance(text) / 2.0, 0), text);
  p.restore();
}

void BuildTaskMarks() {
  const int r = kMarkRadius;
  const int t = Global_vars::TPLine_thick;
  MaskedPicture& m = Global_vars::TaskMark;
  m.image = QImage(4 * r, 4 * r, QImage::Format_RGB32);
  m.image.fill(Global_vars::TPColor);
  m.mask = QImage(4 * r, 4 * r, QImage::Format_Grayscale8);
  m.mask.fill(255);
  {
    QPainter mp(&m.mask);
    mp.setRenderHint(QPainter::Antialiasing);
    mp.setPen(Qt::NoPen);
    mp.setBrush(Qt::black);
    mp.drawEllipse(r, r, 2 * r, 2 * r);
    mp.setBrush(Qt::white);
    const int inner = CInt(r + t / 2.0);
    mp.drawEllipse(inner, inner, 2 * r - t, 2 * r - t);
  }
  MaskedPicture& hi = Global_vars::TaskMarkHi;
  hi.image = QImage(4 * r, 4 * r, QImage::Format_RGB32);
  hi.image.fill(QColor(40, 255, 255));
  hi.mask = m.mask.copy();
}

// The picture with its grey mask as alpha (255 clear, 0 opaque).
QImage WithMask(const MaskedPicture& m) {
  QImage out = m.image.convertToFormat(QImage::Format_ARGB32);
  const QImage mask = m.mask.convertToFormat(QImage::Format_Grayscale8);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    const uchar* ml = mask.constScanLine(y);
    for (int x = 0; x < out.width(); ++x) line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), 255 - ml[x]);
  }
  return out;
}

// Pens are whole buffer pixels; a width that truncates to 0 still draws a hairline.
QPen LinePen(const QColor& c, int width) {
  QPen pen(c, width);
  pen.setCapStyle(Qt::FlatCap);
  return pen;
}

// One leg onto the buffer the painter draws on (none: figures and cells only).
void PaintLeg(QPainter* p, int x1, int y1, int x2, int y2) {
  using namespace Global_vars;
  const double sf = scale_factor;
  const int t = TPLine_thick;
  const LegFigures::Leg g = LegFigures::Compute(x1, y1, x2, y2, LegFigures::Settings::FromGlobals());

  BuildTaskMarks();

  if (p) {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setRenderHint(QPainter::SmoothPixmapTransform);
    p->setFont(TextFont(*p, 20 * sf, true));

    // Leg line (the start row's leg of length 0 leaves no trace).
    p->setPen(LinePen(TPLine_color, Z(t)));
    p->drawLine(Z(x1 - t / 2.0), Z(y1), Z(x2 - t / 2.0), Z(y2));

    // Marks at both ends.
    const QImage mark = WithMask(TaskMark);
    const int side = Z(4 * kMarkRadius);
    if (side > 0) {
      p->drawImage(QRect(Z(x1 - 2 * kMarkRadius), Z(y1 - 2 * kMarkRadius), side, side), mark);
      p->drawImage(QRect(Z(x2 - 2 * kMarkRadius), Z(y2 - 2 * kMarkRadius), side, side), mark);
    }

    // Heading to fly, where the wind asks for a correction.
    if (g.windy && g.hasHeading && g.headingLineDue && Use_Triangle) {
      p->setPen(LinePen(QColor(0, 0, 0), Z(2)));
      p->drawLine(Z(x1), Z(y1), Z(g.headingEnd.x()), Z(g.headingEnd.y()));
      if (Show_Leg_label) {
        DrawTextShape(*p, QPoint(Z(g.headingTextPoint.x()), Z(g.headingTextPoint.y())), g.headingTextRot,
                      g.headingText, TPText_color);
      }
    }
  }

  // Every drawing writes the leg's figures (a plan stored without them takes them as they are
  // worked out, which the unsaved-changes mark does not count).
  turnpoints.SetCell(TPRowIndex, 6, g.durationCell);
  turnpoints.SetCell(TPRowIndex, 5, g.distCell);

  if (p && g.labelsDue && Show_Leg_label) {
    DrawTextShape(*p, QPoint(Z(g.distLabelPoint.x()), Z(g.distLabelPoint.y())), g.labelRot, g.distLabel,
                  TPText_color);
    DrawTextShape(*p, QPoint(Z(g.courseLabelPoint.x()), Z(g.courseLabelPoint.y())), g.labelRot, g.courseLabel,
                  TPText_color);
  }
  if (p) p->restore();
}

// The label box beside a task point: a rounded box in the mark colour centred on
// boxAt, with white text whose baseline runs through textAt (chart px).
void PaintPointLabel(QPainter& p, const QString& text, double boxWidth, QPointF boxAt, QPointF textAt) {
  using namespace Global_vars;
  const double sf = scale_factor;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(TPColor);
  const double w = boxWidth * sf, h = 17 * sf, corner = 6 * sf;
  const QPointF c(Z(boxAt.x()), Z(boxAt.y()));
  p.drawRoundedRect(QRectF(c.x() - w / 2, c.y() - h / 2, w, h), corner / 2, corner / 2);
  p.setFont(TextFont(p, 12 * sf, false));
  DrawTextShape(p, QPoint(Z(textAt.x()), Z(textAt.y())), 0, text, QColor(255, 255, 255));
  p.restore();
}

}  // namespace

void ImageView::DrawLeg(int x1, int y1, int x2, int y2) {
  if (Global_vars::MapScaled.isNull()) {
    PaintLeg(nullptr, x1, y1, x2, y2);
    return;
  }
  QPainter p(&Global_vars::MapScaled);
  PaintLeg(&p, x1, y1, x2, y2);
}

void ImageView::DrawTask() {
  using namespace Global_vars;
  if (turnpoints.Empty()) return;

  QPainter painter;
  QPainter* p = nullptr;
  if (!MapScaled.isNull() && painter.begin(&MapScaled)) p = &painter;

  newtask = true;
  for (int i = 0; i <= turnpoints.LastIndex(); ++i) {
    const int x = CInt(Numbers::Val(turnpoints.Cell(i, 2)));
    const int y = CInt(Numbers::Val(turnpoints.Cell(i, 3)));
    TPRowIndex = i;
    if (newtask) {
      LastTPX = x;
      LastTPY = y;
      PaintLeg(p, x, y, x, y);
      if (p) PaintPointLabel(*p, QStringLiteral("Start"), 40, QPointF(x - 40, y - 20), QPointF(x - 40, y - 16));
      newtask = false;
    } else {
      PaintLeg(p, LastTPX, LastTPY, x, y);
      if (p) {
        if (i == turnpoints.LastIndex())
          PaintPointLabel(*p, QStringLiteral("Finish"), 45, QPointF(x - 40, y + 20), QPointF(x - 40, y + 24));
        else
          PaintPointLabel(*p, QStringLiteral("TP:") + Numbers::Str(i), 35, QPointF(x + 33, y + 20),
                          QPointF(x + 33, y + 24));
      }
    }
    LastTPX = x;
    LastTPY = y;
  }
  if (p) painter.end();

  if (Services::Ask(Services::TaskSummaryOpen)) {
    Services::Call(Services::UpdateTaskList);
    Services::Call(Services::RefreshTaskWindow);
  }
}
