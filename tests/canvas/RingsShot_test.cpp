// Pictures of the rings over the demo chart, for a person to look at. Written only when
// TOVRIN_SHOT_DIR names a folder.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "canvas/Rings.h"
#include "state/Global_vars.h"

using namespace Global_vars;

namespace {
// The overlay over the chart through its mask (255 clear, 0 opaque).
QImage Composite(const QImage& chart) {
  QImage out = chart.convertToFormat(QImage::Format_RGB32);
  if (q.size() != QMask.size()) return out;
  for (int v = 0; v < q.height(); ++v) {
    const int y = MinY + v;
    if (y < 0 || y >= out.height()) continue;
    const QRgb* src = reinterpret_cast<const QRgb*>(q.constScanLine(v));
    const uchar* m = QMask.constScanLine(v);
    QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int u = 0; u < q.width(); ++u) {
      const int x = MinX + u;
      if (x < 0 || x >= out.width()) continue;
      const int c = m[u];
      auto mix = [&](int a, int b) { return (a * c + b * (255 - c)) / 255; };
      dst[x] = qRgb(mix(qRed(dst[x]), qRed(src[u])), mix(qGreen(dst[x]), qGreen(src[u])),
                    mix(qBlue(dst[x]), qBlue(src[u])));
    }
  }
  return out;
}
}  // namespace

TEST(RingsShot, ThreeLandoutsOnTheDemoChart) {
  const QByteArray dir = qgetenv("TOVRIN_SHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "set TOVRIN_SHOT_DIR to write the pictures";
  map = QImage(QStringLiteral(TOVRIN_MAPS "/Monterey_Bay.jpg"));
  ASSERT_FALSE(map.isNull());
  FlightPresets();
  FormatAltPresets();
  FormatDistPresets();
  MapRez = 150;
  InchesPerNM = 9.26 / 63.5;
  wind_vel = 15;
  wind_dir = 300;
  // Watsonville, Hollister and Salinas with their elevations.
  landouts = {859, 1005, 160, 1258, 1063, 230, 1050, 1361, 85};
  Rings::DrawAltitudeRings();
  ASSERT_TRUE(Composite(map).save(QString::fromLocal8Bit(dir) + "/rings_alt.png"));
  Rings::DrawDistanceRings();
  ASSERT_TRUE(Composite(map).save(QString::fromLocal8Bit(dir) + "/rings_dist.png"));
  spectrum = true;
  Rings::DrawDistanceRings();
  ASSERT_TRUE(Composite(map).save(QString::fromLocal8Bit(dir) + "/rings_dist_spectrum.png"));
}
