// The waypoint layer on a 10,000 x 8,000 chart with 5,000 labelled waypoints, beside
// references measured in the same run: the first pass (every label rendered) against as
// many plain QPainter::drawText calls, the pass after one label changed against a memcpy
// of MapScaled, the same at zoom 0.5 for information, and the peak memory.
//
//   waypoints_bench [--quick]      --quick: a 4,000 x 3,200 chart and 1,000 waypoints
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QThread>
#include <QThreadPool>
#include <cstdio>

#include "bench_util.h"
#include "canvas/ImageView.h"
#include "platform/PictureKit.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "state/WPTables.h"
#include "waypoints/WaypointGestures.h"

using namespace Global_vars;

namespace {

// Waypoints spread over the chart with a fixed seed, in the built-in styles' looks: one to
// four lines, frames 3 and 4 mostly and some of 1, 2 and 5 to 8, 25-pixel icons.
void MakeWaypoints(int n) {
  FormatWPPresets();
  Waypoints.Clear();
  Bench::Lcg next(4242);
  const int smallIcons[] = {0, 1, 2, 3, 4, 9, 10, 11, 21, 22, 23, 24};
  const int frames[] = {3, 3, 3, 3, 4, 4, 4, 4, 1, 2, 5, 6, 7, 8};
  const char* descriptions[] = {"Grass strip, wires on final", "Paved, fuel", "Private field, call ahead",
                                "Turnpoint: silo by the road", ""};
  for (int i = 0; i < n; ++i) {
    const int row = WPTables::RowOfID(double(WPTables::AddWPRow()));
    auto set = [row](int c, const QString& v) { Waypoints.SetCell(row, c, v); };
    const int style = next(7);
    for (int c = 0; c < 11; ++c) set(WPCol::ShowName + c, WPStyle.Cell(style, 2 + c));
    const int lines = 1 + next(4);  // 1 to 4 lines
    set(WPCol::ShowName, "1");
    set(WPCol::ShowCode, next(2) ? "1" : "0");
    set(WPCol::ShowElevation, lines >= 2 ? "1" : "0");
    set(WPCol::ShowFreq, lines >= 2 && next(2) ? "1" : "0");
    set(WPCol::ShowCategory, lines >= 3 ? "1" : "0");
    set(WPCol::ShowRunwayHeading, lines >= 3 ? "1" : "0");
    set(WPCol::ShowRunwayLength, lines >= 3 ? "1" : "0");
    set(WPCol::ShowDescription, lines >= 4 ? "1" : "0");
    set(WPCol::ShowLat, "0");
    set(WPCol::ShowLong, "0");
    set(WPCol::Name, QStringLiteral("Waypoint %1").arg(i));
    set(WPCol::Code, QString::number(i));
    set(WPCol::Elevation, QString::number(100 + next(6000)));
    set(WPCol::Category, QString::number(1 + next(17)));
    set(WPCol::RunwayHeading, QString::number(1 + next(36)));
    set(WPCol::RunwayLength, QString::number(1500 + next(4000)));
    set(WPCol::Freq, next(3) ? QStringLiteral("122.9") : QString());
    set(WPCol::Description, QString::fromLatin1(descriptions[next(5)]));
    set(WPCol::OnMap, "1");
    set(WPCol::Shown, "1");
    set(WPCol::MapX, QString::number(next(map.width())));
    set(WPCol::MapY, QString::number(next(map.height())));
    set(WPCol::StyleID, QString::number(style));
    set(WPCol::TextColor, WPStyle.Cell(style, 14));
    set(WPCol::TextSize, WPStyle.Cell(style, 15));
    set(WPCol::LabelDistance, QString::number(20 + next(30)));
    set(WPCol::LabelAngle, QString::number(next(360)));
    set(WPCol::Icon, QString::number(smallIcons[next(12)]));
    set(WPCol::Frame, QString::number(frames[next(14)]));
    set(WPCol::BoxColor, WPStyle.Cell(style, 20));
  }
}

// The reference: one painter, one drawText per non-empty line, same strings and sizes.
double DrawTextMs(QImage& target) {
  ImageView probe;
  probe.DrawWaypoints();  // sets the metrics
  struct Text { QString s; int size; bool bold; QPoint at; };
  std::vector<Text> texts;
  for (int r = 0; r < Waypoints.RowCount(); ++r) {
    probe.MakeWPText(r);
    const double s = Numbers::Val(Waypoints.Cell(r, WPCol::TextSize));
    const QPoint at(Numbers::CInt(Numbers::Val(Waypoints.Cell(r, WPCol::MapX))),
                    Numbers::CInt(Numbers::Val(Waypoints.Cell(r, WPCol::MapY))));
    for (int i = 1; i <= 5; ++i)
      if (!probe.Line[size_t(i)].isEmpty())
        texts.push_back({probe.Line[size_t(i)], Numbers::CInt(i == 1 ? s : s * 0.9), i == 1, at + QPoint(0, 14 * i)});
  }
  std::printf("%zu text lines\n", texts.size());
  return Bench::MedianMs(7, [&] {
    QPainter p(&target);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const Text& t : texts) {
      QFont f(QStringLiteral("Helvetica"));
      f.setPixelSize(t.size);
      f.setBold(t.bold);
      p.setFont(f);
      p.drawText(t.at, t.s);
    }
  });
}

void UseChartAt(double zoom) {
  scale_factor = zoom;
  MapBuffer = zoom == 1.0 ? map : ScalePicture(map, Numbers::CInt(map.width() * zoom), Numbers::CInt(map.height() * zoom));
  PictureKit::CopyPicture(MapScaled, MapBuffer);
}

// The memory probe's path: load the chart, compose with n labels, a save's recomposition.
bool RssProbe(const QStringList& probeArgs) {
  const QString chart = probeArgs.value(0);
  const int n = probeArgs.value(1).toInt();
  map = LoadPicture(chart);
  if (map.isNull()) return false;
  MakeWaypoints(n);
  RegisterWaypointLayer();  // the composition draws the labels
  ImageView view;
  Scale_Changed = true;
  view.clip();  // compose with every label
  Waypoints.SetCell(7, WPCol::Name, QStringLiteral("Changed"));
  Graphics_Changed = true;
  view.clip();  // a save's recomposition
  return true;
}

// The benchmark itself.
int Run(const QStringList& args) {
  const bool quick = args.contains(QLatin1String("--quick"));
  const int cw = quick ? 4000 : 10000, ch = quick ? 3200 : 8000, n = quick ? 1000 : 5000;
  const QString chart = Bench::NoiseChart(cw, ch, 300);
  if (chart.isEmpty()) return 1;
  const qint64 decoded = qint64(cw) * ch * 4;
  map = LoadPicture(chart);
  if (map.isNull()) return 1;
  MakeWaypoints(n);
  std::printf("chart %d x %d, %.1f MB decoded; %d waypoints; %d cores\n", cw, ch, decoded / 1e6, n,
              QThread::idealThreadCount());

  Bench::Header(QStringLiteral("DrawWaypoints at zoom 1.0"));
  UseChartAt(1.0);
  const double drawText = DrawTextMs(MapScaled);
  double first = Bench::MedianMs(7, [&] {
    ImageView fresh;  // keeps nothing: every label rendered
    fresh.DrawWaypoints();
  });
  Bench::Row(QStringLiteral("first pass, every label rendered"), first, QStringLiteral("drawText, one per line"),
             drawText, 8.0);

  ImageView view;
  view.DrawWaypoints();
  const double copy = Bench::MemcpyMs(MapScaled.sizeInBytes(), 5);
  int k = 0;
  auto changeOne = [&] { Waypoints.SetCell(11, WPCol::Name, QStringLiteral("Changed %1").arg(k++)); };
  std::vector<double> times;
  for (int i = 0; i < 7; ++i) {
    changeOne();
    PictureKit::CopyPicture(MapScaled, MapBuffer);
    times.push_back(Bench::BestMs(1, [&] { view.DrawWaypoints(); }));
  }
  std::sort(times.begin(), times.end());
  Bench::Row(QStringLiteral("next pass, one label changed"), times[3], QStringLiteral("memcpy of MapScaled"), copy, 3.0);

  Bench::Header(QStringLiteral("DrawWaypoints at zoom 0.5"));
  UseChartAt(0.5);
  const double halfCopy = Bench::MemcpyMs(MapScaled.sizeInBytes(), 5);
  view.DrawWaypoints();  // resampled once for the zoom
  times.clear();
  for (int i = 0; i < 7; ++i) {
    changeOne();
    PictureKit::CopyPicture(MapScaled, MapBuffer);
    times.push_back(Bench::BestMs(1, [&] { view.DrawWaypoints(); }));
  }
  std::sort(times.begin(), times.end());
  Bench::Row(QStringLiteral("  for information: one label changed"), times[3], QStringLiteral("memcpy of MapScaled"),
             halfCopy, 0);

  std::printf("\nPeak resident memory at zoom 1.0 (fresh process: load, compose with the labels, recompose)\n");
  Bench::MemoryProbe({chart, QString::number(n)}, decoded, 4);
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return Bench::Main(argc, argv, RssProbe, Run); }
