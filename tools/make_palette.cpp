// Draws the parameters palette's pictures of resources/palette: the tab strip with the Flight
// tab chosen (left_2_tab) and with the Format tab chosen (middle_2_tab), and the sample strip
// shown above the Format groups (sample).
// scripts/make_pictures.sh builds it and runs it as: make_palette resources/palette
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

QString g_dir;
constexpr int kStripW = 186, kStripH = 18;
// Left edges and widths of the three tabs, under the labels that name them.
constexpr int kTabLeft[3] = {0, 62, 124};
constexpr int kTabWidth = 62;

void Save(const QImage& img, const QString& name) {
  if (!img.save(g_dir + "/" + name + ".png")) qFatal("cannot write %s", qPrintable(name));
}

QPainterPath TabShape(double left, double width, double height) {
  QPainterPath p;
  const double r = 4;
  p.moveTo(left + 0.5, height);
  p.lineTo(left + 0.5, r + 0.5);
  p.quadTo(left + 0.5, 0.5, left + r + 0.5, 0.5);
  p.lineTo(left + width - r - 0.5, 0.5);
  p.quadTo(left + width - 0.5, 0.5, left + width - 0.5, r + 0.5);
  p.lineTo(left + width - 0.5, height);
  return p;
}

void Strip(const QString& name, int chosen) {
  QImage img(kStripW, kStripH, QImage::Format_RGB32);
  img.fill(QColor(236, 236, 236));
  QPainter g(&img);
  g.setRenderHint(QPainter::Antialiasing);
  // The tabs not chosen sit back, a little lower and darker.
  for (int i = 0; i < 3; ++i) {
    if (i == chosen) continue;
    QLinearGradient fill(0, 2, 0, kStripH);
    fill.setColorAt(0, QColor(214, 216, 220));
    fill.setColorAt(1, QColor(190, 193, 198));
    g.setPen(QPen(QColor(140, 142, 148), 1));
    g.setBrush(fill);
    QPainterPath p = TabShape(kTabLeft[i] + 1, kTabWidth - 2, kStripH);
    p.translate(0, 2);
    g.drawPath(p);
  }
  // The line the chosen tab opens into.
  g.setPen(QPen(QColor(120, 122, 128), 1));
  g.drawLine(QPointF(0, kStripH - 0.5), QPointF(kStripW, kStripH - 0.5));
  QLinearGradient fill(0, 0, 0, kStripH);
  fill.setColorAt(0, QColor(255, 255, 255));
  fill.setColorAt(1, QColor(236, 236, 236));
  g.setPen(QPen(QColor(110, 112, 118), 1));
  g.setBrush(fill);
  g.drawPath(TabShape(kTabLeft[chosen], kTabWidth, kStripH));
  g.setPen(QPen(QColor(236, 236, 236), 1.2));
  g.drawLine(QPointF(kTabLeft[chosen] + 1, kStripH - 0.5), QPointF(kTabLeft[chosen] + kTabWidth - 1, kStripH - 0.5));
  g.end();
  Save(img, name);
}

// A stretch of chart with a ring, its label and a task leg: what the Format groups style.
void Sample() {
  QImage img(169, 39, QImage::Format_RGB32);
  QPainter g(&img);
  g.setRenderHint(QPainter::Antialiasing);
  QLinearGradient land(0, 0, 169, 39);
  land.setColorAt(0, QColor(236, 230, 196));
  land.setColorAt(1, QColor(214, 226, 190));
  g.fillRect(img.rect(), land);
  g.setPen(QPen(QColor(150, 190, 225), 3));
  g.drawLine(QPointF(0, 30), QPointF(169, 22));  // a river
  g.setPen(QPen(QColor(120, 120, 120), 1));
  g.drawRect(QRectF(0.5, 0.5, 168, 38));
  g.setPen(QPen(QColor(200, 60, 60), 4));
  g.setBrush(Qt::NoBrush);
  g.drawEllipse(QPointF(38, 19), 30, 30);
  g.drawEllipse(QPointF(38, 19), 14, 14);
  g.setPen(QPen(QColor(200, 0, 0), 3));
  g.drawLine(QPointF(92, 31), QPointF(160, 8));
  g.setPen(QPen(QColor(20, 20, 225), 1.2));
  g.setBrush(Qt::white);
  g.drawEllipse(QPointF(92, 31), 3.5, 3.5);
  g.drawEllipse(QPointF(160, 8), 3.5, 3.5);
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(255, 210, 0));
  g.drawEllipse(QPointF(38, 19), 3, 3);
  g.end();
  Save(img, "sample");
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  g_dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  Strip("left_2_tab", 0);
  Strip("middle_2_tab", 1);
  Sample();
  return 0;
}
