// The canvas's heavy paths on a 10,000 x 8,000 chart, each beside a reference measured in
// the same run: loading the chart (djpeg), a zoom step out and one back in (memcpy of the
// chart; vips resize for information), recomposing after a graphics change (memcpy of
// MapScaled), one scroll paint (memcpy of the canvas), and the peak memory at zoom 1.0.
//
//   canvas_bench [--quick]      --quick: a 4,000 x 3,200 chart, for a fast look
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QImageReader>
#include <QPainter>
#include <QStandardPaths>
#include <QWindow>
#include <cstdio>
#include <cstring>

#include "bench_util.h"
#include "canvas/ImageView.h"
#include "canvas/Rings.h"
#include "platform/CustomScrollBar.h"
#include "platform/PictureKit.h"
#include "state/Global_vars.h"

using namespace Global_vars;

namespace {

constexpr int kCanvasW = 1600, kCanvasH = 1000;

// The altitude rings of 100 landouts spread over the chart, drawn by the ring drawing
// itself: an overlay as large as the chart, mostly clear, with bands and labels.
void MakeRingOverlay() {
  FlightPresets();
  FormatAltPresets();
  FormatDistPresets();
  MapRez = 300;
  InchesPerNM = 0.1435;
  landouts.clear();
  Bench::Lcg next(12345);
  const int cols = 10, rows = 10, dx = map.width() / cols, dy = map.height() / rows;
  for (int i = 0; i < cols; ++i)
    for (int j = 0; j < rows; ++j) {
      landouts.push_back(dx / 2 + i * dx + next(std::max(1, dx / 3)) - dx / 6);
      landouts.push_back(dy / 2 + j * dy + next(std::max(1, dy / 3)) - dy / 6);
      landouts.push_back(next(2000));
    }
  Rings::DrawAltitudeRings();
}

void MakeLegend() {
  L = QImage(670, 396, QImage::Format_RGB32);
  L.fill(Qt::white);
  QPainter p(&L);
  p.setPen(QPen(Qt::black, 3));
  p.drawRect(L.rect().adjusted(1, 1, -2, -2));
  legendLeft = 100;
  LegendTop = 100;
  LegendOn = true;
}

void ComposeAt(ImageView& view, double sf) {
  // Each step on its own, as a pilot's zoom steps come: the buffers the last one gave
  // back have been unmapped.
  PictureKit::WaitForReleases();
  scale_factor = sf;
  Scale_Changed = true;
  view.clip();
}

void Mem(const char* what) {
  if (!qEnvironmentVariableIsSet("TOVRIN_BENCH_TRACE")) return;
  QFile f(QStringLiteral("/proc/self/status"));
  f.open(QIODevice::ReadOnly);
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmRSS") || line.startsWith("VmHWM")) std::fprintf(stderr, "%s %s\n", what, line.simplified().constData());
}

// The memory probe's path: load the chart, compose, a graphics change, a scroll.
bool RssProbe(const QStringList& probeArgs) {
  const QString chart = probeArgs.value(0);
  Mem("start");
  map = LoadPicture(chart);
  Mem("loaded");
  if (map.isNull()) return false;
  W = map.width();
  H = map.height();
  MakeRingOverlay();
  MakeLegend();
  Mem("overlay");
  ImageView view;
  CustomScrollBar horz(Qt::Horizontal), vert(Qt::Vertical);
  view.HorzScrollbar = &horz;
  view.VertScrollbar = &vert;
  view.resize(kCanvasW, kCanvasH);
  scale_factor = 1.0;
  view.ResetScrollbars();
  view.show();
  while (!view.windowHandle() || !view.windowHandle()->isExposed()) QCoreApplication::processEvents();
  Mem("shown");
  view.Refresh(false);  // rescale (shares the chart at 1.0) and compose
  Mem("composed");
  Graphics_Changed = true;
  view.Refresh(false);  // a graphics change
  Mem("graphics");
  view.ScrollX(40);     // a scroll paint
  Mem("scrolled");
  return true;
}

// The benchmark itself.
int Run(const QStringList& args) {

  const bool quick = args.contains(QLatin1String("--quick"));
  const int cw = quick ? 4000 : 10000, ch = quick ? 3200 : 8000;
  const QString chart = Bench::NoiseChart(cw, ch, 300);
  if (chart.isEmpty()) return 1;
  const qint64 decoded = qint64(cw) * ch * 4;
  std::printf("chart %s: %d x %d, %.1f MB in the file, %.1f MB decoded; %d cores\n", qPrintable(chart), cw,
              ch, QFileInfo(chart).size() / 1e6, decoded / 1e6, QThread::idealThreadCount());

  // ---- load ----------------------------------------------------------------------------------
  Bench::Header(QStringLiteral("Load the chart into Global_vars.map (goal 1.5x djpeg, aim 1.1x)"));
  const double djpeg = Bench::CommandMs(3, QStringLiteral("djpeg"), {QStringLiteral("-outfile"), QStringLiteral("/dev/null"), chart});
  const double firstLoad = Bench::BestMs(1, [&] { map = LoadPicture(chart); });
  const double load = std::min(firstLoad, Bench::BestMs(2, [&] {
                                 map = QImage();  // its memory makes the next one
                                 map = LoadPicture(chart);
                               }));
  Bench::Row(QStringLiteral("LoadPicture"), load, QStringLiteral("djpeg (libjpeg-turbo)"), djpeg, 1.5);
  Bench::Row(QStringLiteral("  for information: the first, fresh memory"), firstLoad,
             QStringLiteral("djpeg (libjpeg-turbo)"), djpeg, 0);
  const double qtLoad = Bench::BestMs(1, [&] {
    QImage img = QImageReader(chart).read();
    img.convertTo(QImage::Format_RGB32);
  });
  Bench::Row(QStringLiteral("  for information: QImageReader"), qtLoad, QStringLiteral("djpeg (libjpeg-turbo)"), djpeg, 0);
  if (map.isNull()) return 1;
  W = map.width();
  H = map.height();

  MakeRingOverlay();
  MakeLegend();
  std::printf("ring overlay: altitude rings of %d landouts, %d x %d at (%d, %d)\n", int(landouts.size() / 3), q.width(),
              q.height(), MinX, MinY);
  ImageView view;
  CustomScrollBar horz(Qt::Horizontal), vert(Qt::Vertical);
  view.HorzScrollbar = &horz;
  view.VertScrollbar = &vert;
  QObject::connect(&horz, &CustomScrollBar::ValueChanged, &view, [&view](int d) { view.ScrollX(d); });
  QObject::connect(&vert, &CustomScrollBar::ValueChanged, &view, [&view](int d) { view.ScrollY(d); });
  view.resize(kCanvasW, kCanvasH);

  // ---- zoom step -------------------------------------------------------------------------------
  Bench::Header(QStringLiteral("One zoom step: rescale and recompose (ring overlay, legend)"));
  const double chartCopy = Bench::MemcpyMs(decoded, 5);
  QString vipsIn = Bench::DataDir() + QStringLiteral("/noise.v");
  if (!QFile::exists(vipsIn))
    Bench::CommandMs(1, QStringLiteral("vips"), {QStringLiteral("copy"), chart, vipsIn});
  const QString shm = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : Bench::DataDir();
  for (double f : {0.5, 0.15}) {
    double best = 1e300;
    for (int i = 0; i < 3; ++i) {
      ComposeAt(view, 1.0);
      q.bits();  // as after a new ring drawing: the canvas keeps no resampled overlay to reuse
      best = std::min(best, Bench::BestMs(1, [&] { ComposeAt(view, f); }));
    }
    Bench::Row(QStringLiteral("1.0 -> %1").arg(f), best, QStringLiteral("memcpy of the chart"), chartCopy, 3.0);
    const QString out = shm + QStringLiteral("/tovrin_bench_out.v");
    const double vips = Bench::CommandMs(3, QStringLiteral("vips"), {QStringLiteral("resize"), vipsIn, out, QString::number(f)});
    QFile::remove(out);
    if (vips > 0) Bench::Row(QStringLiteral("  beside it: vips resize %1").arg(f), best, QStringLiteral("vips resize (own process)"), vips, 0);
  }

  {
    double best = 1e300;
    for (int i = 0; i < 3; ++i) {
      ComposeAt(view, 0.5);
      best = std::min(best, Bench::BestMs(1, [&] { ComposeAt(view, 1.0); }));
    }
    Bench::Row(QStringLiteral("0.5 -> 1.0"), best, QStringLiteral("memcpy of the chart"), chartCopy, 3.0);
  }

  // ---- graphics change ------------------------------------------------------------------------
  Bench::Header(QStringLiteral("Recompose after a graphics change"));
  ComposeAt(view, 1.0);
  const double scaledCopy = Bench::MemcpyMs(MapScaled.sizeInBytes(), 5);
  const double graphics = Bench::BestMs(5, [&] {
    Graphics_Changed = true;
    view.clip();
  });
  Bench::Row(QStringLiteral("zoom 1.0"), graphics, QStringLiteral("memcpy of MapScaled"), scaledCopy, 3.0);
  ComposeAt(view, 0.5);
  const double halfCopy = Bench::MemcpyMs(MapScaled.sizeInBytes(), 5);
  const double graphicsHalf = Bench::BestMs(5, [&] {
    Graphics_Changed = true;
    view.clip();
  });
  Bench::Row(QStringLiteral("  for information: zoom 0.5"), graphicsHalf, QStringLiteral("memcpy of MapScaled"), halfCopy, 0);

  // ---- scroll paint ---------------------------------------------------------------------------
  Bench::Header(QStringLiteral("One scroll paint of a 1600 x 1000 canvas"));
  ComposeAt(view, 1.0);
  view.ResetScrollbars();
  horz.SetValue(3000);
  vert.SetValue(3000);
  view.ScrollX(3000);
  view.ScrollY(3000);
  view.show();
  while (!view.windowHandle() || !view.windowHandle()->isExposed()) QCoreApplication::processEvents();
  view.repaint();
  const double canvasCopy = Bench::MemcpyMs(qint64(kCanvasW) * kCanvasH * 4, 50);
  int step = 0;
  const double scroll = Bench::MedianMs(301, [&] { view.ScrollX((step++ % 2) ? -40 : 40); });
  Bench::Row(QStringLiteral("ScrollX(40) at zoom 1.0"), scroll, QStringLiteral("memcpy of the canvas"), canvasCopy, 2.0);
  view.hide();

  // ---- memory ---------------------------------------------------------------------------------
  // At zoom 1.0 four full-size pictures live at once: the chart, MapScaled, the ring overlay's
  // colours (32-bit) and its grey mask (8-bit), 3.25 times the decoded chart before any code
  // or library. The goal leaves room for those and catches one more full-size buffer.
  std::printf("\nPeak resident memory at zoom 1.0 (fresh process: load, compose, paint)\n");
  std::printf("  floor: chart + MapScaled + overlay + mask = %.2fx the decoded chart\n", (4.0 + 4.0 + 4.0 + 1.0) / 4.0);
  Bench::MemoryProbe({chart}, decoded, 3.5);
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return Bench::Main(argc, argv, RssProbe, Run); }
