// The waypoint editor's Delete and Hide over 10,000 listed waypoints, beside the editor's own
// refill of the list (Update_WPList) of the same table in the same run.
#include <QApplication>
#include <algorithm>
#include <vector>

#include "bench_util.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "waypoints/WPEditor.h"

using namespace Global_vars;

namespace {

constexpr int kWaypoints = 10000;

// A fixed seed of 12345 builds the same table on every run; each row starts from BlankRow() so it
// has the table's full column count.
QList<QStringList> MakeTable() {
  QList<QStringList> rows;
  Bench::Lcg next(12345);
  for (int i = 1; i <= kWaypoints; ++i) {
    QStringList r = Waypoints.BlankRow();
    r[0] = QString::number(i);
    r[1] = QStringLiteral("Point %1").arg(i);
    r[2] = QString::number(i);
    r[3] = "US";
    r[4] = Numbers::Str(36.0 + next(100000) / 100000.0);
    r[5] = Numbers::Str(-122.0 + next(100000) / 50000.0);
    r[6] = QString::number(next(4000));
    r[7] = QString::number(1 + next(17));
    for (int c = 12; c <= 22; ++c) r[c] = "0";
    // This must follow the loop above, which sets columns 12 to 22 to "0"; swapped, columns 12 and
    // 13 would end up "0".
    r[12] = r[13] = "1";
    r[23] = "1";
    r[24] = QString::number(next(10000));
    r[25] = QString::number(next(8000));
    r[26] = "1";
    r[27] = QString::number(next(7));
    r[28] = "&h000000";
    r[29] = "14";
    r[30] = "30";
    r[31] = "45";
    r[32] = "10";
    r[33] = "4";
    r[34] = "&h38B7CD";
    rows.push_back(r);
  }
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  FormatWPPresets();
  const QList<QStringList> table = MakeTable();
  Waypoints.rows = table;
  WPEditor& e = WPEditor::instance();
  // The editor is populated once before any Update_WPList call.
  e.PopulateWPEditor();
  const int reps = 7;

  const double refill = Bench::MedianMs(reps, [&] { e.Update_WPList(); });

  // Every other line selected: 5,000 of 10,000.
  std::vector<int> half;
  for (int l = 0; l < kWaypoints; l += 2) half.push_back(l);
  std::vector<double> deletes, hides;
  for (int i = 0; i < reps; ++i) {
    // Each repetition restores the full table and list, so that Delete starts from 10,000 lines
    // rather than from what the last Delete left.
    Waypoints.rows = table;
    e.Update_WPList();
    e.SelectLines(half);
    deletes.push_back(Bench::MedianMs(1, [&] { e.DeleteSelected(); }));
    // After deleting every other line, both the table and the list must hold 5,000.
    if (Waypoints.RowCount() != kWaypoints / 2 || e.ListCount() != kWaypoints / 2) std::printf("Delete went wrong\n");

    Waypoints.rows = table;
    e.Update_WPList();
    e.BevelButton5_Action();
    hides.push_back(Bench::MedianMs(1, [&] { e.HideButton_Action(); }));
    // MakeTable sets column 26 to "1", so a "0" in the last row shows that Hide reached it.
    if (Waypoints.Cell(kWaypoints - 1, 26) != "0") std::printf("Hide went wrong\n");
  }
  // After sorting, index reps / 2 (3 of 7) is the median.
  std::sort(deletes.begin(), deletes.end());
  std::sort(hides.begin(), hides.end());

  Bench::Header(QStringLiteral("Waypoint list commands, %1 waypoints listed, median of %2").arg(kWaypoints).arg(reps));
  // The reference row is set against itself with goal 0.
  Bench::Row(QStringLiteral("Update_WPList (reference)"), refill, QStringLiteral("-"), refill, 0);
  Bench::Row(QStringLiteral("Delete, 5,000 selected lines"), deletes[reps / 2], QStringLiteral("Update_WPList"), refill, 2);
  Bench::Row(QStringLiteral("Hide, all 10,000 lines"), hides[reps / 2], QStringLiteral("Update_WPList"), refill, 2);
  return 0;
}
