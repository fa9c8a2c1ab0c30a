// The demo plan that ships in maps/: made by Tovrin's own writer on the demo chart.
// To make it again:  TOVRIN_WRITE_DEMO=maps build/asan/tests/DemoPlan_test --gtest_filter=DemoPlan.Write
#include <gtest/gtest.h>

#include <QImageReader>
#include <cmath>

#include "DocumentFixture.h"
#include "state/CupFile.h"
#include "support/ScriptedUi.h"

using namespace Global_vars;

namespace {
struct Field { const char* name; double lat, lon; int elevationFt; };
// Airfields of the demo chart (latitude and longitude from the soaring turnpoint exchange).
const Field kHollister{"Hollister", 36.891666667, -121.408333333, 230};
const Field kFrazier{"Frazier Lake", 36.953333333, -121.465000000, 151};
const Field kWatsonville{"Watsonville", 36.935550000, -121.789716667, 160};
const Field kSalinas{"Salinas", 36.663333333, -121.606666667, 84};
const Field kChristensen{"Christensen", 36.871666667, -121.336950000, 380};
const Field kLosBanos{"Los Banos", 37.062783333, -120.869166667, 119};
const Field kMetz{"Metz", 36.328333333, -121.186666667, 240};
}  // namespace

TEST(DemoPlan, Write) {
  const QByteArray out = qgetenv("TOVRIN_WRITE_DEMO");
  if (out.isEmpty()) GTEST_SKIP() << "set TOVRIN_WRITE_DEMO to the folder to write into";
  doctest::LoadChart(doctest::Maps("Monterey_Bay.jpg"));
  FormatAltPresets();
  FormatDistPresets();
  FormatTaskPresets();
  FlightPresets();
  LegendPresets();
  FormatWPPresets();
  MapTitle = "Hollister task: Los Banos, Metz, Salinas";
  ModifiedDate = QDateTime(QDate(2024, 5, 1), QTime(12, 0));
  scale_factor = 0.5;
  mode = 1;
  for (const Field& f : {kHollister, kFrazier, kWatsonville, kSalinas, kChristensen}) {
    LatLong_to_XY(f.lat, f.lon);
    landouts.insert(landouts.end(), {Map_X, Map_Y, f.elevationFt});
  }
  int n = 0;
  for (const Field& f : {kHollister, kLosBanos, kMetz, kSalinas, kHollister}) {
    LatLong_to_XY(f.lat, f.lon);
    turnpoints.Append({QString::number(++n), QString(), QString::number(Map_X), QString::number(Map_Y),
                       QString::number(f.elevationFt), QString(), QString()});
  }
  // The waypoints of the region's turnpoint file.
  QStringList lines;
  QString why;
  ASSERT_TRUE(CupFile::ReadLines(QStringLiteral(TOVRIN_FIXTURES "/cup/hllstr22.cup"), &lines, &why)) << why.toStdString();
  doctext = lines;
  Import_CUP();
  // The chart lies beside the plan; the reader finds it from the plan's own folder.
  MapFilePath = "Monterey_Bay.jpg";
  DocFileName = "Monterey_Bay_demo";
  DocFolderItem = QDir(QString::fromLocal8Bit(out)).absoluteFilePath("Monterey_Bay_demo.tvr");
  ScriptedUi ui;
  ASSERT_TRUE(WriteFile("save"));
}

TEST(DemoPlan, OpensFromAFreshCopyOfMaps) {
  doctest::Hooks hooks;
  doctest::DemoPlanFolder dir;
  ASSERT_TRUE(dir.copied);
  ScriptedUi ui;  // no dialog: the chart is found beside the plan
  ASSERT_TRUE(OpenFile(dir.plan));
  EXPECT_EQ(MapFilePath, dir.Path("Monterey_Bay.jpg"));
  EXPECT_EQ(landouts.size(), 15u);
  EXPECT_EQ(turnpoints.RowCount(), 5);
  EXPECT_EQ(Waypoints.RowCount(), 407);
  LatLong_to_XY(kHollister.lat, kHollister.lon);
  EXPECT_EQ(turnpoints.Cell(0, 2).toInt(), Map_X);
  EXPECT_EQ(turnpoints.Cell(0, 3).toInt(), Map_Y);
  EXPECT_EQ(landouts[0], Map_X);
  EXPECT_EQ(hooks.title, "Sectional: Monterey_Bay     Document: Monterey_Bay_demo");
}
