// Draws the application icon of packaging/icons at every size the desktop installs: a glider
// under a sky, the picture of the logo without its name. Run once; the PNGs are committed.
//   g++ -std=c++20 -fPIC tools/make_app_icon.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_app_icon
//   QT_QPA_PLATFORM=offscreen /tmp/make_app_icon packaging/icons
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

const QColor kSky(166, 210, 245);
const QColor kBorder(47, 109, 181);
const QColor kGlider(28, 50, 84);

// Drawn on a 256-unit square, scaled to the size asked for.
QImage Icon(int size) {
  QImage img(size, size, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 256.0, size / 256.0);

  // The sky: a rounded square with a blue border, thicker at small sizes so it still shows.
  const double border = size < 32 ? 20 : 12;
  p.setPen(QPen(kBorder, border));
  p.setBrush(kSky);
  p.drawRoundedRect(QRectF(border / 2 + 4, border / 2 + 4, 248 - border, 248 - border), 40, 40);

  // Clouds only where there are pixels enough for them.
  if (size >= 48) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(34, 52, 58, 22));
    p.drawEllipse(QRectF(168, 40, 52, 20));
    p.drawEllipse(QRectF(190, 34, 34, 18));
  }

  // The glider from above: long tapered wings, the fuselage, the tailplane; heavier at the
  // small sizes, where a thin wing would be lost.
  const double w = size < 32 ? 2.2 : 1.0;
  p.setPen(Qt::NoPen);
  p.setBrush(kGlider);
  QPainterPath wings;
  wings.moveTo(22, 120 - 3 * w);
  wings.lineTo(128, 112 - 6 * w);
  wings.lineTo(234, 120 - 3 * w);
  wings.lineTo(234, 120 + 3 * w);
  wings.lineTo(128, 118 + 3 * w);
  wings.lineTo(22, 120 + 3 * w);
  wings.closeSubpath();
  p.drawPath(wings);
  p.drawEllipse(QRectF(128 - 12 * w, 84, 24 * w, 50));                 // canopy and nose
  p.drawRoundedRect(QRectF(128 - 5 * w, 110, 10 * w, 96), 5 * w, 5 * w);  // fuselage
  p.drawRoundedRect(QRectF(96, 200 - 4.5 * w, 64, 9 * w), 4 * w, 4 * w);  // tailplane
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    const QString folder = QStringLiteral("%1/%2x%2").arg(dir).arg(size);
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/tovrin.png");
    if (!Icon(size).save(path)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
