// Draws the toolbar pictures of resources/toolbar: for every button its icon, its mask (grey
// level: 0 opaque, 255 clear) and, for tools and layers, its selected form.
// scripts/make_pictures.sh builds it and runs it as: make_toolbar_icons resources/toolbar
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <functional>

namespace {

// Draws each toolbar button as a 64-pixel PNG from a drawing on a 32-unit grid: Picture scales the
// painter by kUnit, lays the shared rounded tile from DrawTile, then calls the button's glyph
// function on top. Mask fills the same Tile path in black on white grey levels, so each mask
// outlines exactly the tile its icon sits on. main walks a table of names and glyphs and writes
// the plain icon, plus the mask and the selected form where the row names them. g_dir, set once
// from the first argument before any drawing, is the folder every Save writes into.
QString g_dir;
constexpr int kSize = 64;        // pixels of every picture
constexpr double kUnit = 2.0;    // the drawings use a 32-unit grid

// The tile spans 1.5 to 30.5 units: at kUnit 2 that leaves a 3-pixel margin on each side of the
// 64-pixel picture, with room for the 1-unit outline.
QPainterPath Tile() {
  QPainterPath p;
  p.addRoundedRect(QRectF(1.5, 1.5, 29, 29), 6, 6);
  return p;
}

// The selected tile runs dark at the top to light at the bottom, the reverse of the plain tile.
// Together with the shade line this makes it look pressed in.
void DrawTile(QPainter& g, bool selected) {
  QLinearGradient fill(0, 1.5, 0, 30.5);
  if (selected) {
    fill.setColorAt(0, QColor(128, 131, 138));
    fill.setColorAt(1, QColor(186, 189, 196));
  } else {
    fill.setColorAt(0, QColor(253, 253, 253));
    fill.setColorAt(1, QColor(214, 216, 220));
  }
  g.setPen(QPen(selected ? QColor(60, 62, 68) : QColor(140, 142, 148), 1.0));
  g.setBrush(fill);
  g.drawPath(Tile());
  if (selected) {  // pressed-in shade along the top
    g.setPen(QPen(QColor(50, 52, 58, 130), 1.2));
    g.drawLine(QPointF(6, 3), QPointF(26, 3));
  }
}

const QColor kInk(40, 40, 44);

// Round caps and joins keep short strokes from ending in square corners at this small size.
QPen Ink(double w) { return QPen(kInk, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// The four finger rectangles, the palm and the rotated thumb are joined with united and then
// simplified. The outline is drawn once around the whole hand instead of around every overlapping
// piece. The creases are drawn only between fingers, at fx[1] to fx[3].
void Hand(QPainter& g) {
  QPainterPath h;
  const double fx[4] = {10.6, 13.9, 17.2, 20.5};
  const double top[4] = {8.0, 6.0, 6.6, 9.0};
  for (int i = 0; i < 4; ++i) h.addRoundedRect(QRectF(fx[i], top[i], 3.1, 13), 1.55, 1.55);
  h.addRoundedRect(QRectF(10.4, 14, 13.4, 12.5), 4, 4);
  QPainterPath thumb;
  thumb.addRoundedRect(QRectF(-1.6, -6.5, 3.2, 9), 1.6, 1.6);
  QTransform t;
  // Translate comes before rotate, so the thumb turns -38 degrees about its own base and is then
  // placed at (9.8, 19.5).
  t.translate(9.8, 19.5);
  t.rotate(-38);
  h = h.united(t.map(thumb)).simplified();
  g.setPen(QPen(QColor(90, 60, 40), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  g.setBrush(QColor(246, 214, 180));
  g.drawPath(h);
  g.setPen(QPen(QColor(150, 105, 75), 0.7));
  for (int i = 1; i < 4; ++i) g.drawLine(QPointF(fx[i] - 0.1, 15), QPointF(fx[i] - 0.1, 19));
}

// The handle is drawn first so the glass covers its inner end. Its start, 0.72 r along each axis,
// is just past r/√2 ≈ 0.707 r on the diagonal, so it begins right at the rim.
void Lens(QPainter& g, QPointF c, double r, const QColor& glass) {
  g.setPen(QPen(QColor(110, 76, 40), 4.2, Qt::SolidLine, Qt::RoundCap));
  const double d = r * 0.72;
  g.drawLine(c + QPointF(d, d), c + QPointF(d + 7.5, d + 7.5));
  g.setPen(QPen(kInk, 2.2));
  // The white centre sits a third of the radius up and to the left, which puts the shine on the
  // glass's top-left.
  QRadialGradient shine(c - QPointF(r / 3, r / 3), r * 1.4);
  shine.setColorAt(0, Qt::white);
  shine.setColorAt(1, glass);
  g.setBrush(shine);
  g.drawEllipse(c, r, r);
}

void ZoomRect(QPainter& g) {
  g.setBrush(QColor(255, 255, 255, 150));
  g.setPen(QPen(kInk, 1.3, Qt::DashLine));
  g.drawRect(QRectF(5.5, 6.5, 17, 13));
  Lens(g, QPointF(19, 19), 5.2, QColor(170, 205, 240));
}

// One function serves both zoom steps: the horizontal bar is always drawn, and only plus adds the
// vertical one.
void Magnify(QPainter& g, bool plus) {
  const QPointF c(13.5, 13.5);
  Lens(g, c, 7.8, QColor(175, 210, 245));
  g.setPen(Ink(2.2));
  g.drawLine(c - QPointF(4, 0), c + QPointF(4, 0));
  if (plus) g.drawLine(c - QPointF(0, 4), c + QPointF(0, 4));
}

void Loupe(QPainter& g) {
  const QPointF c(16, 15.5);
  // the barrel seen from above: a dark ring with a lighter rim
  QLinearGradient barrel(0, 4, 0, 28);
  barrel.setColorAt(0, QColor(90, 92, 98));
  barrel.setColorAt(1, QColor(30, 30, 34));
  g.setPen(QPen(kInk, 1.0));
  g.setBrush(barrel);
  g.drawEllipse(c, 11.5, 11.5);
  // the magnified chart under the glass
  QPainterPath glass;
  glass.addEllipse(c, 8, 8);
  // The clip limits the chart strokes to the glass: the contour ellipse at (10, 24) reaches well
  // beyond radius 8. restore removes the clip again before the highlight and rim are drawn over
  // it.
  g.save();
  g.setClipPath(glass);
  g.fillPath(glass, QColor(250, 240, 200));
  g.setPen(QPen(QColor(60, 150, 80), 1.4));
  g.setBrush(Qt::NoBrush);
  g.drawEllipse(QPointF(10, 24), 9, 7);
  g.setPen(QPen(QColor(40, 90, 200), 1.4));
  g.drawLine(QPointF(6, 9), QPointF(26, 21));
  g.setPen(QPen(QColor(200, 30, 120), 1.6));
  g.setBrush(Qt::NoBrush);
  g.drawEllipse(QPointF(18.5, 12.5), 2.6, 2.6);
  g.restore();
  g.setPen(QPen(QColor(255, 255, 255, 170), 1.4));
  g.setBrush(Qt::NoBrush);
  // drawArc takes sixteenths of a degree: it starts at 100° and spans 60°, a short highlight on
  // the glass's upper left.
  g.drawArc(QRectF(c.x() - 6.5, c.y() - 6.5, 13, 13), 100 * 16, 60 * 16);
  g.setPen(QPen(QColor(160, 162, 170), 1.0));
  g.drawEllipse(c, 8, 8);
}

void AltitudeRings(QPainter& g) {
  g.setBrush(Qt::NoBrush);
  const QColor red(205, 40, 40);
  // rings shifted away from the wind, as the altitude rings are
  const double r[3] = {5, 8.6, 12.2};
  // Each larger ring's centre moves 0.8 units further right, and each ring is flattened to 0.94 of
  // its width.
  const double cx[3] = {17.2, 18.0, 18.8};
  for (int i = 0; i < 3; ++i) {
    g.setPen(QPen(red, 1.6));
    g.drawEllipse(QPointF(cx[i], 16), r[i], r[i] * 0.94);
  }
  g.setPen(QPen(kInk, 1));
  g.setBrush(QColor(255, 210, 0));
  g.drawEllipse(QPointF(16, 16), 2.4, 2.4);
}

void DistanceRings(QPainter& g) {
  g.setBrush(Qt::NoBrush);
  const QColor blue(35, 90, 185);
  for (double r : {4.5, 8.5, 12.5}) {
    g.setPen(QPen(blue, 1.6));
    g.drawEllipse(QPointF(16, 16), r, r);
  }
  g.setPen(QPen(blue, 1.0));
  g.drawLine(QPointF(16, 16), QPointF(27, 16));
  g.setPen(QPen(kInk, 1));
  g.setBrush(QColor(255, 210, 0));
  g.drawEllipse(QPointF(16, 16), 2.4, 2.4);
}

void Task(QPainter& g) {
  const QPointF a(8, 24), b(15, 7), c(25, 20);
  g.setPen(QPen(QColor(170, 20, 110), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  g.setBrush(Qt::NoBrush);
  // The polyline returns to a, which closes the triangle. Only b and c get turnpoint circles,
  // because a carries the start flag instead.
  g.drawPolyline(QPolygonF({a, b, c, a}));
  g.setPen(QPen(kInk, 1));
  g.setBrush(Qt::white);
  for (QPointF p : {b, c}) g.drawEllipse(p, 2.6, 2.6);
  // start flag
  g.setPen(QPen(kInk, 1.2));
  g.drawLine(a, a + QPointF(0, -10));
  g.setBrush(QColor(40, 170, 60));
  g.drawPolygon(QPolygonF({a + QPointF(0, -10), a + QPointF(6, -8), a + QPointF(0, -6)}));
}

void Waypoint(QPainter& g) {
  g.setPen(QPen(kInk, 1.0));
  g.drawLine(QPointF(10, 21), QPointF(15, 15));
  g.setBrush(QColor(255, 235, 120));
  g.drawRect(QRectF(13.5, 7, 14, 8.5));
  g.setPen(QPen(kInk, 1.1));
  g.drawLine(QPointF(16, 10), QPointF(25, 10));
  g.drawLine(QPointF(16, 12.7), QPointF(22, 12.7));
  g.setPen(QPen(QColor(30, 60, 170), 1.6));
  g.setBrush(Qt::white);
  g.drawEllipse(QPointF(9, 22), 4.5, 4.5);
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(30, 60, 170));
  g.drawEllipse(QPointF(9, 22), 1.8, 1.8);
}

void Add(QPainter& g) {
  QPainterPath plus;
  plus.addRoundedRect(QRectF(13, 6, 6, 20), 1.5, 1.5);
  plus.addRoundedRect(QRectF(6, 13, 20, 6), 1.5, 1.5);
  plus = plus.simplified();
  g.setPen(QPen(QColor(20, 90, 30), 1.1));
  QLinearGradient f(0, 6, 0, 26);
  f.setColorAt(0, QColor(110, 210, 110));
  f.setColorAt(1, QColor(35, 140, 50));
  g.setBrush(f);
  g.drawPath(plus);
}

void Insert(QPainter& g) {
  // The dashed base is the leg between a and b. The solid legs through c, with its green plus,
  // show a new point put into it.
  const QPointF a(6.5, 23), b(25.5, 23), c(16, 10);
  g.setPen(QPen(QColor(170, 20, 110), 1.6, Qt::DashLine));
  g.drawLine(a, b);
  g.setPen(QPen(QColor(170, 20, 110), 2.0, Qt::SolidLine, Qt::RoundCap));
  g.drawLine(a, c);
  g.drawLine(c, b);
  g.setPen(QPen(kInk, 1));
  g.setBrush(Qt::white);
  g.drawEllipse(a, 2.4, 2.4);
  g.drawEllipse(b, 2.4, 2.4);
  g.setBrush(QColor(60, 180, 70));
  g.drawEllipse(c, 3.2, 3.2);
  g.setPen(QPen(Qt::white, 1.3));
  g.drawLine(c - QPointF(1.7, 0), c + QPointF(1.7, 0));
  g.drawLine(c - QPointF(0, 1.7), c + QPointF(0, 1.7));
}

void Move(QPainter& g) {
  QPainterPath arrows;
  const double s = 1.4;  // half the shaft width
  // One arrow points up from the centre: its shaft ends at y 16, the centre. It is copied at 0,
  // 90, 180 and 270 degrees about (16, 16).
  QPolygonF head({QPointF(16, 4), QPointF(20.5, 9.5), QPointF(16 + s, 9.5), QPointF(16 + s, 16),
                  QPointF(16 - s, 16), QPointF(16 - s, 9.5), QPointF(11.5, 9.5)});
  for (int i = 0; i < 4; ++i) {
    QTransform t;
    t.translate(16, 16);
    t.rotate(90 * i);
    t.translate(-16, -16);
    arrows.addPolygon(t.map(head));
    arrows.closeSubpath();
  }
  // The four shafts overlap around the centre. Winding fill counts those overlaps as filled, and
  // simplified merges everything into one outline for the pen to trace.
  arrows.setFillRule(Qt::WindingFill);
  arrows = arrows.simplified();
  g.setPen(QPen(kInk, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  g.setBrush(QColor(70, 72, 80));
  g.drawPath(arrows);
}

void Delete(QPainter& g) {
  // The same two lines are drawn twice, dark at 6.2 and then bright at 4.2. This leaves a dark
  // edge of 1 unit on each side of the red cross.
  g.setPen(QPen(QColor(120, 10, 10), 6.2, Qt::SolidLine, Qt::RoundCap));
  g.drawLine(QPointF(9, 9), QPointF(23, 23));
  g.drawLine(QPointF(23, 9), QPointF(9, 23));
  g.setPen(QPen(QColor(225, 45, 40), 4.2, Qt::SolidLine, Qt::RoundCap));
  g.drawLine(QPointF(9, 9), QPointF(23, 23));
  g.drawLine(QPointF(23, 9), QPointF(9, 23));
}

void Edit(QPainter& g) {
  // The pencil is drawn upright about the origin and rotated 45° around the tile centre. save and
  // restore keep that turn off the blue line beneath it.
  g.save();
  g.translate(16, 16);
  g.rotate(45);
  g.setPen(QPen(kInk, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  g.setBrush(QColor(245, 190, 40));
  g.drawRect(QRectF(-3, -9, 6, 14));
  g.setBrush(QColor(235, 140, 150));
  g.drawRoundedRect(QRectF(-3, -13, 6, 4), 1.2, 1.2);
  g.setBrush(QColor(240, 215, 170));
  g.drawPolygon(QPolygonF({QPointF(-3, 5), QPointF(3, 5), QPointF(0, 11)}));
  g.setBrush(kInk);
  g.drawPolygon(QPolygonF({QPointF(-1, 8.9), QPointF(1, 8.9), QPointF(0, 11)}));
  g.restore();
  g.setPen(QPen(QColor(40, 90, 200), 1.2));
  g.drawLine(QPointF(6, 26), QPointF(14, 26));
}

QImage Canvas() {
  QImage img(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  return img;
}

// qFatal ends the run at the first picture that cannot be written.
void Save(const QImage& img, const QString& name) {
  if (!img.save(g_dir + "/" + name + ".png")) qFatal("cannot write %s", qPrintable(name));
}

// The glyph is drawn on a transparent canvas and then composited over plain white into an RGB32
// image. The saved icon therefore has no alpha, and its clear parts come only from the matching
// mask.
void Picture(const QString& name, const std::function<void(QPainter&)>& glyph, bool selected) {
  QImage img = Canvas();
  QPainter g(&img);
  g.setRenderHint(QPainter::Antialiasing);
  g.scale(kUnit, kUnit);
  DrawTile(g, selected);
  glyph(g);
  g.end();
  // Off the tile the picture is clear through its mask; keep it white there.
  QImage out(kSize, kSize, QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter o(&out);
  o.drawImage(0, 0, img);
  o.end();
  Save(out, name);
}

void Mask(const QString& name) {
  QImage img(kSize, kSize, QImage::Format_Grayscale8);
  img.fill(255);
  QPainter g(&img);
  g.setRenderHint(QPainter::Antialiasing);
  g.scale(kUnit, kUnit);
  // The mask uses the same 1-unit pen as DrawTile's outline, so the mask also covers the tile's
  // border stroke.
  g.setPen(QPen(Qt::black, 1.0));
  g.setBrush(Qt::black);
  g.drawPath(Tile());
  g.end();
  Save(img, name);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  g_dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  struct Row {
    const char* icon;
    const char* mask;
    const char* selected;  // nullptr: zoom steps have none
    std::function<void(QPainter&)> glyph;
  };
  const Row rows[] = {
      {"hand2", "hand2_mask", "hand_sel", Hand},
      {"scale", "scale_mask", "scale_sel4", ZoomRect},
      {"magnify2", "magnify2_mask", nullptr, [](QPainter& g) { Magnify(g, true); }},
      {"reduce2", nullptr, nullptr, [](QPainter& g) { Magnify(g, false); }},
      {"Loupe2", "Loupe2_mask", "Loupe2_sel", Loupe},
      {"altitude", "altitude_mask", "altitude_sel", AltitudeRings},
      {"distance", "distance_mask", "distance_sel", DistanceRings},
      {"task2", "task2_mask", "task_sel", Task},
      {"wp", "wp_mask", "wp_sel", Waypoint},
      {"add", "add_mask", "add_sel", Add},
      {"insert", "insert_mask", "insert_sel", Insert},
      {"move", "move_mask", "move_sel", Move},
      {"delete", "delete_mask", "delete_sel", Delete},
      {"edit", "edit_mask", "edit_sel", Edit},
  };
  // Each row writes its icon; the mask and the selected form are written only when the row names
  // them. For example, reduce2 leaves out both, so it writes just one file.
  for (const Row& r : rows) {
    Picture(r.icon, r.glyph, false);
    if (r.mask) Mask(r.mask);
    if (r.selected) Picture(r.selected, r.glyph, true);
  }
  return 0;
}
