// Rebuild of the ring overlay for 100 landouts over a 10,000 x 8,000 chart at 300 dpi,
// beside a memset of the overlay's bytes in the same run.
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

void Run(const char* name, int passes, void (*draw)()) {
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
  std::printf("%-28s %d passes, overlay %d x %d (%.0f MB): rebuild %.1f ms (first %.1f ms), memset %.1f ms, ratio %.2f\n",
              name, passes, q.width(), q.height(), bytes / 1e6, d, first, m, d / m);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  Setup();
  Run("altitude rings (presets)", int(Rings::Passes(RingAlt_Max, RingAlt_Min, 1000).size()), &Rings::DrawAltitudeRings);
  Run("distance rings (presets)", int(Rings::Passes(RingDist_max, RingDist_Min, 5).size()), &Rings::DrawDistanceRings);
  wind_vel = 15;
  wind_dir = 300;
  Run("altitude rings, 15 kt wind", int(Rings::Passes(RingAlt_Max, RingAlt_Min, 1000).size()), &Rings::DrawAltitudeRings);
  spectrum = true;
  Run("distance rings, spectrum", int(Rings::Passes(RingDist_max, RingDist_Min, 5).size()), &Rings::DrawDistanceRings);
  return 0;
}
