// Draws the waypoint icon pictures of resources/icons: every icon in colour and every
// mask in grey levels (0 opaque, 255 clear).
// scripts/make_pictures.sh builds it and runs it as: make_waypoint_icons resources/icons
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
// Draws waypoint icons as white-ground RGB32 PNGs, each with a grey-level mask where black is
// opaque. Disc and Ring are the only shapes used: they draw around centres such as c, the middle
// of the 25-pixel picture. Each mask repeats its icon's shapes a little larger, so outlines and
// antialiased edges are kept. Zone sizes its picture to the largest observation-zone radius,
// converted through kPxPerNM. main calls each drawer once, and every drawer saves its own files
// into g_dir.
QString g_dir;
constexpr int kSize = 25;  // every small icon, the highlight and their masks
// Chart pixels per nautical mile of a 1:500,000 sectional scanned at 150 dots per inch.
constexpr double kPxPerNM = 150.0 * 1852.0 / 500000.0 / 0.0254;

QImage Icon(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  return img;
}
QImage Mask(int w, int h) {
  QImage img(w, h, QImage::Format_Grayscale8);
  img.fill(255);
  return img;
}
void Save(const QImage& img, const char* name) {
  const QString path = g_dir + "/" + name + ".png";
  if (!img.save(path)) qFatal("cannot write %s", qPrintable(path));
}
void Disc(QPainter& p, double cx, double cy, double r, const QColor& fill, const QColor& pen = Qt::transparent,
          double penWidth = 0) {
  // A width of 0 draws no outline, whatever pen colour is passed.
  p.setPen(penWidth > 0 ? QPen(pen, penWidth) : QPen(Qt::NoPen));
  p.setBrush(fill);
  p.drawEllipse(QPointF(cx, cy), r, r);
}
void Ring(QPainter& p, double cx, double cy, double r, const QColor& c, double width) {
  p.setPen(QPen(c, width));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(cx, cy), r, r);
}

// 12.5 is the centre of pixel 12, the middle pixel of the 25.
const double c = kSize / 2.0;

void Target(const char* name, const QColor& colour) {
  QImage img = Icon(kSize, kSize);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The outer disc's 1.5 pen reaches radius 11.75, which the radius-12 disc in target_mask still
  // covers.
  Disc(p, c, c, 11, colour, Qt::black, 1.5);
  Disc(p, c, c, 7, Qt::white);
  Disc(p, c, c, 4, colour, Qt::black, 1);
  p.end();
  Save(img, name);
}

void TargetMasks() {
  QImage m = Mask(kSize, kSize);
  {
    QPainter p(&m);
    p.setRenderHint(QPainter::Antialiasing);
    Disc(p, c, c, 12, Qt::black);
  }
  Save(m, "target_mask");
  // The same image is written under two names.
  Save(m, "round_mask");
  QImage t = Mask(kSize, kSize);
  {
    QPainter p(&t);
    p.setRenderHint(QPainter::Antialiasing);
    // Grey 150 leaves the face partly clear. The ring, from 9.75 to 12.25, and the centre disc
    // stay opaque; radius 4.5 covers the inner disc together with its pen.
    Disc(p, c, c, 12, QColor(150, 150, 150));  // the chart shows through the face
    Ring(p, c, c, 11, Qt::black, 2.5);
    Disc(p, c, c, 4.5, Qt::black);
  }
  Save(t, "target_trans_mask");
  // A mask left at 255 everywhere: fully clear.
  Save(Mask(kSize, kSize), "blank_mask");
}

void Hilite() {
  QImage img = Icon(kSize, kSize);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  Disc(p, c, c, 11, QColor(255, 225, 0), QColor(235, 110, 0), 3);
  Disc(p, c, c, 2.5, Qt::black);
  p.end();
  Save(img, "hilite");
}

void RedSlash() {
  QImage img = Icon(kSize, kSize);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  Disc(p, c, c, 10, Qt::white, QColor(210, 20, 20), 3);
  p.setPen(QPen(QColor(210, 20, 20), 3));
  p.drawLine(QPointF(c - 7, c - 7), QPointF(c + 7, c + 7));
  p.end();
  Save(img, "red_slash");
}

void Pin() {
  // The needle's tip is the centre of the picture, the point the icon marks.
  QImage img = Icon(kSize, kSize);
  QImage m = Mask(kSize, kSize);
  for (int pass = 0; pass < 2; ++pass) {
    // Both branches have to be QPaintDevice* for the conditional to compile. The painter is
    // destroyed at the end of each pass, which ends painting before the saves.
    QPainter p(pass == 0 ? static_cast<QPaintDevice*>(&img) : &m);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor needle = pass == 0 ? QColor(90, 90, 90) : Qt::black;
    p.setPen(QPen(needle, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c, c), QPointF(c + 5, c - 6));
    if (pass == 0) {
      Disc(p, c + 6.5, c - 7.5, 4.5, QColor(215, 25, 25), QColor(120, 0, 0), 1);
      Disc(p, c + 5.3, c - 8.8, 1.3, QColor(255, 200, 200));
    } else {
      // Radius 5.2 covers the head's radius 4.5 together with its 1-pixel outline, which reaches
      // 5.0.
      Disc(p, c + 6.5, c - 7.5, 5.2, Qt::black);
    }
  }
  Save(img, "pin");
  Save(m, "pin_mask");
}

void BlueRing() {
  const QColor blue(30, 80, 220);
  QImage img = Icon(kSize, kSize);
  QImage m = Mask(kSize, kSize);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Ring(p, c, c, 8.5, blue, 3);
  }
  {
    QPainter p(&m);
    p.setRenderHint(QPainter::Antialiasing);
    // Width 4 against the icon's 3: the mask spans 6.5 to 10.5 pixels, around the painted 7 to 10.
    Ring(p, c, c, 8.5, Qt::black, 4);
  }
  Save(img, "blue_ring");
  Save(m, "blue_ring_mask");
}

void Dot(const char* name, const char* maskName, double r, const QColor& colour) {
  QImage img = Icon(kSize, kSize);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Disc(p, c, c, r, colour, colour.darker(170), 1.5);
    // The shine sits a third of the radius up and to the left, with a quarter of the radius.
    Disc(p, c - r / 3, c - r / 3, r / 4, colour.lighter(160));
  }
  Save(img, name);
  // A null maskName writes no mask, as for the three big coloured dots in main.
  if (maskName) {
    QImage m = Mask(kSize, kSize);
    QPainter p(&m);
    p.setRenderHint(QPainter::Antialiasing);
    Disc(p, c, c, r + 1, Qt::black);
    p.end();
    Save(m, maskName);
  }
}

// A turnpoint dot with its observation zone drawn to scale around it.
void Zone(const char* name, std::initializer_list<double> radiiNM) {
  double outer = 0;
  for (double nm : radiiNM) outer = std::max(outer, nm);
  // For example, wp5nm: 5 × 21.874 = 109.4 is rounded up to 110, giving 227 pixels with its centre
  // at 113.5. The ring's outer edge, at 110.6, leaves a margin of about 3 pixels. For wp5_30nm the
  // outer radius of 30 gives 1321 pixels. An empty list leaves outer at 0, which gives a 7-pixel
  // picture with only the dot.
  const int size = 2 * int(std::ceil(outer * kPxPerNM)) + 7;
  const double cc = size / 2.0;
  const QColor line(40, 40, 190);
  QImage img = Icon(size, size);
  QImage m = Mask(size, size);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (double nm : radiiNM) Ring(p, cc, cc, nm * kPxPerNM, line, 2.5);
    Disc(p, cc, cc, 4, line, Qt::white, 1);
  }
  {
    QPainter p(&m);
    p.setRenderHint(QPainter::Antialiasing);
    for (double nm : radiiNM) Ring(p, cc, cc, nm * kPxPerNM, Qt::black, 2.5);
    // Radius 5 covers the dot's radius 4 plus its white outline, which reaches 4.5.
    Disc(p, cc, cc, 5, Qt::black);
  }
  Save(img, name);
  Save(m, (std::string(name) + "_mask").c_str());
}
}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  g_dir = argc > 1 ? argv[1] : ".";
  Target("target_green", QColor(30, 200, 60));
  Target("target_yellow", QColor(250, 220, 0));
  Target("target_red", QColor(220, 40, 20));
  Target("target_blue", QColor(40, 110, 240));
  TargetMasks();
  Hilite();
  RedSlash();
  Pin();
  BlueRing();
  Dot("blue_dot", "blue_dot_mask", 5, QColor(30, 120, 220));
  Dot("Big_blue_dot", "big_dot_mask", 9, QColor(20, 90, 240));
  Dot("big_orange_dot4", nullptr, 9, QColor(250, 140, 0));
  Dot("big_green_dot2", nullptr, 9, QColor(20, 175, 60));
  Dot("big_red_dot", nullptr, 9, QColor(220, 30, 30));
  Zone("wp2nm", {2});
  Zone("wp5nm", {5});
  Zone("wp10nm", {10});
  Zone("wp15nm", {15});
  Zone("wp20nm", {20});
  Zone("wp25nm", {25});
  Zone("wp30nm", {30});
  Zone("wp5_30nm", {5, 30});
  return 0;
}
