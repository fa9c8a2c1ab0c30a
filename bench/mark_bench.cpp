// The unsaved-changes mark on a plan of 5,000 waypoints, 100 landouts and a 10-point task: the
// mark is asked (Changed) when a menu opens and at every key a shortcut may take, and compares
// the lines a save writes with those of the file. Beside it, the cost each command that might
// leave the plan as it was paid before the mark was asked: the plan's lines made whole twice,
// at its start and at its end. Goal: at most that.
//
// Then the plan kept around every command (Commands::Run, state/PlanKept.h), so that one that
// runs out part way is put back: every key, press, pointer motion and paint-free event is a
// command, a motion two (the widget's event and its handler). Beside it, the mark as a menu or
// a key asks it. Goal: a command's keep at most a tenth of that.
//
//   mark_bench
#include <QApplication>
#include <cstdio>
#include <memory>

#include "bench_util.h"
#include "platform/Commands.h"
#include "state/Documents.h"
#include "state/PlanKept.h"
#include "state/Global_vars.h"

using namespace Global_vars;

namespace {

void MakePlan() {
  Bench::Lcg next(4321);
  landouts.clear();
  for (int i = 0; i < 100; ++i)
    landouts.insert(landouts.end(), {100 + next(9800), 100 + next(7800), 100 + next(3000)});
  turnpoints.Clear();
  for (int i = 0; i < 10; ++i)
    turnpoints.Append({QString::number(i + 1), QString(), QString::number(100 + next(9800)),
                       QString::number(100 + next(7800)) + ".5", QStringLiteral("2000"), QString(), QString()});
  Waypoints.Clear();
  for (int i = 0; i < 5000; ++i) {
    QStringList r(36);
    r[0] = QString::number(i + 1);
    r[1] = QStringLiteral("Waypoint %1").arg(i);
    r[4] = QString::number(36.0 + next(100000) / 100000.0, 'f', 5);
    r[5] = QString::number(-122.0 + next(100000) / 50000.0, 'f', 5);
    r[6] = QString::number(next(4000));
    r[23] = "1";
    r[24] = QString::number(100 + next(9800));
    r[25] = QString::number(100 + next(7800));
    r[26] = i % 10 == 9 ? "0" : "1";
    r[32] = "3";
    Waypoints.Append(r);
  }
  FormatWPPresets();
}

// Every row a copy of its own, as a command that rewrote the whole table leaves it.
void TouchEveryRow() {
  for (QStringList& r : Waypoints.rows) r.detach();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  MakePlan();
  FileUnchanged();

  // Before: each such command made the plan's lines whole at its start and at its end.
  const double before = Bench::BestMs(15, [] {
    TouchEveryRow();
    const QStringList start = PlanLines();
    TouchEveryRow();
    volatile bool d = PlanLines() != start;
    (void)d;
  });
  const double untouched = Bench::BestMs(50, [] { volatile bool c = Changed(); (void)c; });
  const double oneEdited = Bench::BestMs(50, [] {
    Waypoints.SetCell(2500, 6, Waypoints.Cell(2500, 6) == "1" ? "2" : "1");
    volatile bool c = Changed();
    (void)c;
  });
  const double allTouched = Bench::BestMs(15, [] {
    TouchEveryRow();
    volatile bool c = Changed();
    (void)c;
  });

  Bench::Header(QStringLiteral("The unsaved-changes mark: 5,000 waypoints, 100 landouts, 10 turnpoints"));
  const QString ref = QStringLiteral("a command's mark before (lines made whole twice)");
  Bench::Row(QStringLiteral("Changed(), no row touched since"), untouched, ref, before, 1.0);
  Bench::Row(QStringLiteral("Changed(), one waypoint edited"), oneEdited, ref, before, 1.0);
  Bench::Row(QStringLiteral("Changed(), every waypoint rewritten"), allTouched, ref, before, 1.0);

  // A command that does nothing, run as every event is: without the keep, and with it.
  const auto nothing = [] {};
  const double bare = Bench::BestMs(50, [&] {
    for (int i = 0; i < 100; ++i) Commands::Run("Bench", nothing);
  }) / 100;
  Commands::KeepPlan = [] { return std::make_unique<PlanKept>(); };
  const double kept = Bench::BestMs(50, [&] {
    for (int i = 0; i < 100; ++i) Commands::Run("Bench", nothing);
  }) / 100;
  // For information: a command that edits one waypoint, which copies the list of rows it
  // shares with the keep (not the rows), without the keep and with it; and one that runs out
  // after the edit, put back.
  const auto edit = [] { Waypoints.SetCell(2500, 6, Waypoints.Cell(2500, 6) == "1" ? "2" : "1"); };
  Commands::KeepPlan = nullptr;
  const double editBare = Bench::BestMs(50, [&] { Commands::Run("Bench", edit); });
  Commands::KeepPlan = [] { return std::make_unique<PlanKept>(); };
  const double editKept = Bench::BestMs(50, [&] { Commands::Run("Bench", edit); });
  const double putBack = Bench::BestMs(50, [&] {
    PlanKept plan;
    edit();
    volatile bool changed = plan.PutBack();
    (void)changed;
  });
  Bench::Header(QStringLiteral("The plan kept around every command: the same plan"));
  const QString mark = QStringLiteral("Changed(), no row touched since");
  Bench::Row(QStringLiteral("a command's keep (Run with the keep less Run without)"), kept - bare, mark, untouched,
             0.1);
  Bench::Row(QStringLiteral("a command run without the keep"), bare, mark, untouched, 0);
  Bench::Row(QStringLiteral("a command that edits a waypoint, without the keep"), editBare, mark, untouched, 0);
  Bench::Row(QStringLiteral("a command that edits a waypoint, with the keep"), editKept, mark, untouched, 0);
  Bench::Row(QStringLiteral("a waypoint edited, then put back"), putBack, mark, untouched, 0);
  return 0;
}
