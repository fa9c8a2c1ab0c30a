// Draws the backgrounds of the frame and icon pickers in resources/pickers: checker4, the
// checker board behind the frame samples (shown at half size, so its squares read as 8 px),
// and MapScrap, a scrap of chart behind the icon wells.
// scripts/make_pictures.sh builds it and runs it as: make_pickers resources/pickers
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
QString g_dir;

void Save(const QImage& img, const char* name) {
  const QString path = g_dir + "/" + name + ".png";
  if (!img.save(path)) qFatal("cannot write %s", qPrintable(path));
}

// 16 px squares in two light greys: a label's translucent parts show against both.
void Checker() {
  QImage img(560, 128, QImage::Format_RGB32);
  QPainter p(&img);
  for (int y = 0; y < img.height(); y += 16)
    for (int x = 0; x < img.width(); x += 16)
      p.fillRect(x, y, 16, 16, ((x + y) / 16) % 2 ? QColor(204, 204, 204) : QColor(246, 246, 246));
  p.end();
  Save(img, "checker4");
}

// Pale chart ground with a lake, contour lines, a road and a section grid: the wells show their
// icons over something like the map they will stand on.
void MapScrap() {
  const int w = 220, h = 380;
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(QColor(236, 231, 210));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // Higher ground in a warmer tint.
  QPainterPath high;
  high.moveTo(0, 150);
  high.cubicTo(60, 120, 140, 190, 220, 140);
  high.lineTo(220, 260);
  high.cubicTo(150, 300, 70, 230, 0, 270);
  high.closeSubpath();
  p.fillPath(high, QColor(226, 214, 182));
  // Contour lines.
  p.setPen(QPen(QColor(176, 142, 96), 1));
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < 6; ++i) {
    QPainterPath c;
    const double o = i * 9.0;
    c.moveTo(-10, 165 + o);
    c.cubicTo(60, 135 + o, 140, 205 + o, 230, 155 + o);
    p.drawPath(c);
  }
  // A lake with its shore.
  p.setPen(QPen(QColor(70, 120, 170), 1.2));
  p.setBrush(QColor(168, 204, 228));
  QPainterPath lake;
  lake.moveTo(30, 40);
  lake.cubicTo(80, 10, 150, 30, 140, 70);
  lake.cubicTo(130, 105, 60, 110, 40, 85);
  lake.cubicTo(25, 70, 20, 55, 30, 40);
  p.drawPath(lake);
  // A river from the lake.
  p.setBrush(Qt::NoBrush);
  QPainterPath river;
  river.moveTo(140, 70);
  river.cubicTo(170, 120, 120, 200, 190, 380);
  p.drawPath(river);
  // A road.
  p.setPen(QPen(QColor(200, 60, 50), 2));
  QPainterPath road;
  road.moveTo(0, 330);
  road.cubicTo(80, 300, 120, 350, 220, 310);
  p.drawPath(road);
  // Section lines.
  p.setPen(QPen(QColor(120, 120, 120, 90), 1, Qt::DashLine));
  for (int x = 0; x < w; x += 70) p.drawLine(x, 0, x, h);
  for (int y = 0; y < h; y += 70) p.drawLine(0, y, w, y);
  p.end();
  Save(img, "MapScrap");
}
}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  g_dir = argc > 1 ? argv[1] : ".";
  Checker();
  MapScrap();
  return 0;
}
