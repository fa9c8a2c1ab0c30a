// What an imported waypoint costs: the demo plan open in the program at its own zoom, then File >
// Import Waypoint File of 20,000 waypoints on its chart (a SeeYou file made of real ones, about
// 1.9 MB), every label drawn, and the unsaved-changes mark asked once, as the pilot's next key
// or menu asks it. Measured in a fresh process: the resident memory and the address space they
// add, per waypoint, against a goal of 2 KB each (what the mark adds shown apart); and the
// command's time beside the file's reading alone, for information.
//
//   import_bench [--quick]      --quick: 5,000 waypoints
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>
#include <cstdio>
#include <malloc.h>

#include "../tests/support/ManyWaypoints.h"
#include "../tests/support/ProcessMemory.h"
#include "app/MenuBar1.h"
#include "app/Tovrin.h"
#include "bench_util.h"
#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"
#include "platform/PictureKit.h"
#include "platform/Ui.h"
#include "state/CupFile.h"
#include "state/Global_vars.h"

using namespace Global_vars;

namespace {

constexpr double kGoalBytes = 2048;  // each imported waypoint, resident

QString Source(const QString& path) { return QFileInfo(QStringLiteral(__FILE__)).dir().filePath(path); }

// The pilot: opens what it is told to, appends to the waypoints there are, keeps every message.
class PilotUi : public Ui {
 public:
  QString open;
  QStringList messages;
  void MsgBox(const QString& text) override { messages << text; }
  Button ThreeButton(Icon, const QString&, const QString&, const QString&, const QString&, const QString&) override {
    return Button::Default;  // Append
  }
  QString OpenFile(const QString&, const QString&, const QString&) override { return open; }
  QString SaveFile(const QString&, const QString&, const QString&) override { return {}; }
  std::optional<QColor> PickColor(const QColor&, const QString&) override { return std::nullopt; }
  bool PageSetupDialog(QPrinter&) override { return false; }
  bool PrintDialog(QPrinter&, int) override { return false; }
  void Beep() override {}
  void OpenURL(const QString&) override {}
};

// Resident memory and address space once what was freed has gone back.
std::pair<qint64, qint64> Settled() {
  PictureKit::WaitForReleases();
  malloc_trim(0);
  return {StatusBytes("VmRSS"), StatusBytes("VmSize")};
}

// The probe's path, in a fresh process: the demo plan opened and shown at its zoom, then the
// import through its menu item, then the mark asked. Prints the memory before, after the import
// and after the mark, the command's time and the waypoints imported.
bool ImportProbe(const QStringList& args) {
  const QString plan = args.value(0), cup = args.value(1);
  PilotUi ui;
  Ui::Install(&ui);
  Tovrin::InstallServices();
  Tovrin::instance().InitializeApp();
  MainWindow& w = MainWindow::instance();
  w.resize(1200, 900);
  QElapsedTimer shown;
  shown.start();
  while (!(w.windowHandle() && w.windowHandle()->isExposed()) && shown.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  Tovrin::instance().OpenDocument(plan);
  QCoreApplication::processEvents();
  const int before = Waypoints.RowCount();
  if (before == 0 || !ui.messages.isEmpty()) return false;
  const auto [rss0, vm0] = Settled();
  ui.open = cup;
  QElapsedTimer t;
  t.start();
  Tovrin::instance().menuBar()->Item(QStringLiteral("FileLoadTurnpointFile"))->trigger();
  const double ms = t.nsecsElapsed() / 1e6;
  QCoreApplication::processEvents();
  const auto [rss1, vm1] = Settled();
  if (!Changed()) return false;
  const auto [rss2, vm2] = Settled();
  for (const QString& m : ui.messages) std::fprintf(stderr, "message: %s\n", qPrintable(m));
  std::printf("%lld %lld %lld %lld %lld %lld %.1f %d\n", static_cast<long long>(rss0), static_cast<long long>(rss1),
              static_cast<long long>(rss2), static_cast<long long>(vm0), static_cast<long long>(vm1),
              static_cast<long long>(vm2), ms, Waypoints.RowCount() - before);
  Ui::Install(nullptr);
  return ui.messages.isEmpty();
}

int Run(const QStringList& args) {
  const bool quick = args.contains(QLatin1String("--quick"));
  const int n = quick ? 5000 : 20000;

  // The demo plan and its chart in a folder of their own; the file made for the chart's coverage.
  QTemporaryDir dir;
  for (const char* name : {"Monterey_Bay.jpg", "Monterey_Bay.tfw", "Monterey_Bay_demo.tvr"})
    if (!QFile::copy(Source(QStringLiteral("../maps/") + QLatin1String(name)), dir.filePath(QLatin1String(name))))
      return 1;
  map = LoadPicture(dir.filePath(QStringLiteral("Monterey_Bay.jpg")));
  W = map.width();
  H = map.height();
  Load_Map_Projection(dir.filePath(QStringLiteral("Monterey_Bay.jpg")));
  const ManyWaypoints::Box box{Map_Boundary_South, Map_Boundary_North, Map_Boundary_West, Map_Boundary_East};
  const QString cup = Bench::DataDir() + QStringLiteral("/waypoints_%1.cup").arg(n);
  if (!ManyWaypoints::Write(cup, n, box, Source(QStringLiteral("../tests/fixtures/cup")))) return 1;
  map = QImage();
  std::printf("%d waypoints on the demo chart, %s (%.2f MB)\n", n, qPrintable(cup), QFileInfo(cup).size() / 1e6);

  QStringList lines;
  QString why;
  const double read = Bench::BestMs(3, [&] { CupFile::ReadLines(cup, &lines, &why); });

  QProcess probe;
  probe.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--rss-probe"), dir.filePath(QStringLiteral("Monterey_Bay_demo.tvr")), cup});
  probe.waitForFinished(-1);
  const QList<QByteArray> f = probe.readAllStandardOutput().split('\n').value(0).split(' ');
  std::fputs(probe.readAllStandardError().constData(), stderr);
  if (f.size() < 8 || f[7].toInt() != n) {
    std::printf("the import probe failed\n");
    Bench::NoteGoal(QStringLiteral("resident bytes per imported waypoint (the probe failed)"), -1, kGoalBytes);
    return 1;
  }
  const auto perWaypoint = [&](int from, int to) { return double(f[to].toLongLong() - f[from].toLongLong()) / n; };
  const double rss = perWaypoint(0, 2), markRss = perWaypoint(1, 2);
  const double vm = perWaypoint(3, 5), markVm = perWaypoint(4, 5);

  Bench::Header(QStringLiteral("File > Import Waypoint File, the demo plan at its zoom"));
  Bench::Row(QStringLiteral("  for information: the command"), f[6].toDouble(), QStringLiteral("reading the file"), read, 0);
  std::printf("\nWhat each imported waypoint adds, the mark asked once (fresh process, freed memory trimmed)\n");
  std::printf("%-44s %8.0f B    goal <=%.0f B  %s\n", "resident", rss, kGoalBytes, rss <= kGoalBytes ? "ok" : "MISSED");
  std::printf("%-44s %8.0f B    (information)\n", "  of which the mark asked", markRss);
  std::printf("%-44s %8.0f B    (information)\n", "address space", vm);
  std::printf("%-44s %8.0f B    (information)\n", "  of which the mark asked", markVm);
  std::fflush(stdout);
  Bench::NoteGoal(QStringLiteral("resident bytes per imported waypoint"), rss, kGoalBytes);
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return Bench::Main(argc, argv, ImportProbe, Run); }
