// Rebuild of the ring overlay for 100 landouts over a 10,000 x 8,000 chart at 300 dpi,
// beside a memset of the overlay's bytes in the same run. Goals: 4x the memset for the
// altitude and the distance rings, 8x for the distance rings in spectrum colours.
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "bench_util.h"
#include "canvas/Rings.h"
#include "state/Global_vars.h"

using namespace Global_vars;

namespace {

double Millis(const std::function<void()>& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void Setup() {
  FlightPresets();
  FormatAltPresets();
  FormatDistPresets();
  MapRez = 300;
  InchesPerNM = 0.1435;
  map = QImage(10000, 8000, QImage::Format_Mono);  // only its size is read
  landouts.clear();
  Bench::Lcg next(12345);
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) {
      landouts.push_back(500 + i * 1000 + next(400) - 200);
      landouts.push_back(400 + j * 800 + next(300) - 150);
      landouts.push_back(next(2000));
    }
}

// The median of seven rebuilds beside the median of seven memsets of the overlay's bytes,
// interleaved; the first rebuild (fresh memory) for information.
void Run(const QString& name, int passes, void (*draw)(), double goal) {
  const int reps = 7;
  const double first = Millis(draw);
  std::vector<double> drawTimes, memsetTimes;
  const size_t bytes = size_t(q.sizeInBytes() + QMask.sizeInBytes());
  std::vector<unsigned char> buffer(bytes);
  std::memset(buffer.data(), 1, bytes);
  for (int i = 0; i < reps; ++i) {
    drawTimes.push_back(Millis(draw));
    memsetTimes.push_back(Millis([&] { std::memset(buffer.data(), 255 - i, bytes); }));
  }
  if (buffer[bytes / 2] == 7) std::puts("");  // keep the memset
  const double d = Median(drawTimes), m = Median(memsetTimes);
  const QString reference = QStringLiteral("memset of the overlay (%1 MB)").arg(bytes / 1e6, 0, 'f', 0);
  Bench::Row(QStringLiteral("%1, %2 passes").arg(name).arg(passes), d, reference, m, goal);
  Bench::Row(QStringLiteral("  for information: its first drawing"), first, reference, m, 0);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  Setup();
  Bench::Header(QStringLiteral("Rebuild of the ring overlay, 100 landouts, %1 x %2 chart at 300 dpi")
                    .arg(map.width())
                    .arg(map.height()));
  Run(QStringLiteral("altitude rings (presets)"), int(Rings::Passes(RingAlt_Max, RingAlt_Min, 1000).size()),
      &Rings::DrawAltitudeRings, 4.0);
  Run(QStringLiteral("distance rings (presets)"), int(Rings::Passes(RingDist_max, RingDist_Min, 5).size()),
      &Rings::DrawDistanceRings, 4.0);
  wind_vel = 15;
  wind_dir = 300;
  Run(QStringLiteral("altitude rings, 15 kt wind"), int(Rings::Passes(RingAlt_Max, RingAlt_Min, 1000).size()),
      &Rings::DrawAltitudeRings, 4.0);
  spectrum = true;
  Run(QStringLiteral("distance rings, spectrum"), int(Rings::Passes(RingDist_max, RingDist_Min, 5).size()),
      &Rings::DrawDistanceRings, 8.0);
  return 0;
}
